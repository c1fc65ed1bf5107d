/*
 * Searches the sound packs and the user's own sounds as the user types, and shows the matches as
 * tiles. Text changes lead to Refresh, which queries the index, fills reused tiles and selects the
 * first one. Update re-indexes the user's sounds when their revision changes, opens the field by
 * shortcut and moves the selection with the arrow keys. Enter clicks the selected tile, and Escape
 * empties the search. _resultTitles, the tiles and _selected share one index, so Refresh rebuilds
 * them together.
 */
#include "ui/screens/search_box.h"

#include <algorithm>

#include "config/config_mgr.h"
#include "data/game_setting_mgr.h"
#include "engine/core/game_object.h"
#include "engine/host/input.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "library/my_sounds.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/list_items.h"

void SearchBox::Start() {
    if (_results) _results->SetActive(false);
    engine::Ref<SearchBox> self = this;
    if (!_field) return;
    _field->onValueChanged += [self](const std::string&) {
        if (self) self->Refresh();
    };
    _field->onSubmit += [self](const std::string&) {
        if (self) self->OpenSelected();
    };
    _field->onEscape += [self] {
        if (self) self->Close();
    };
}

int SearchBox::Columns() const {
    // The grid fits as many columns as the window's width allows.
    auto* content = dynamic_cast<engine::RectTransform*>(_parentContents.get());
    if (!content) return 1;
    const auto* grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>();
    // At least 1, so the grid is not asked for the shape of an empty list.
    const int count = std::max(1, static_cast<int>(_resultTitles.size()));
    return grid ? std::max(1, grid->GridShape(count, content->rect().width).first) : 1;
}

void SearchBox::IndexPacks() {
    ConfigMgr* config = ConfigMgr::Instance();
    // Returns with packsIndexed_ still false, so the next Refresh with a query tries again.
    if (!config || !config->_ConfigMiniGame()) return;
    for (const ConfigMiniGameRecord& record : config->_ConfigMiniGame()->GetAllRecord()) {
        if (record.Topic()) search_.AddPack(record.Title(), *record.Topic());
    }
    if (_memeTopic) search_.AddPack(kMemeTopicName, *_memeTopic);
    packsIndexed_ = true;
}

void SearchBox::Update() {
    if (!_field) return;
    // Comparing revisions avoids rebuilding the index each frame; the visible results are redone
    // only while a query is shown.
    if (MySoundsMgr* mine = MySoundsMgr::Current(); mine && mine->revision() != indexedRevision_) {
        indexedRevision_ = mine->revision();
        search_.SetMySounds(MySoundsMgr::kTopicName, *mine->Topic());
        if (!_query.empty()) Refresh();
    }

    if (!_field->isFocused()) {
        const bool slash = engine::Input::TypedText().find('/') != std::string::npos;
        // A quick Ctrl+F may go down and up within one frame, or Ctrl may come up in the frame F
        // goes down: Ctrl counts when it was down at any time in the frame.
        using engine::Input;
        const bool ctrl = Input::ctrl() || Input::GetKeyUp(engine::Key::LeftCtrl) ||
                          Input::GetKeyUp(engine::Key::RightCtrl);
        const bool ctrlF = engine::Input::GetKeyDown(engine::CharKey('f')) && ctrl;
        if (!slash && !ctrlF) return;
        // The shortcuts are the start view's, not a dialog's over it.
        DialogManager* dialogs = DialogManager::Instance();
        if (dialogs && dialogs->current()) return;
        ViewMgr* views = ViewMgr::Instance();
        if (!views || !views->IsView(ViewIndex::StartView)) return;
        // A shortcut starts a new search. What was typed after it in the same frame (a quick
        // typist, or a slow frame) is the search's first letters.
        const std::string& typed = engine::Input::TypedText();
        // The old query is dropped first. Typing "/do" within one frame then searches for "do";
        // after Ctrl+F the frame's text is taken whole.
        _field->SetText("");
        _field->Focus();
        _field->Type(slash ? typed.substr(typed.find('/') + 1) : typed);
        return;
    }
    const int count = static_cast<int>(_resultTitles.size());
    if (count == 0) return;
    // With 3 columns and 8 results, Down moves from 1 to 4, and from 7 to 10, which is clamped to
    // 7. Up from 1 gives -2 and lands on 0.
    int next = _selected;
    const int columns = Columns();
    if (engine::Input::GetKeyDown(engine::Key::Right)) next += 1;
    if (engine::Input::GetKeyDown(engine::Key::Left)) next -= 1;
    if (engine::Input::GetKeyDown(engine::Key::Down)) next = next < 0 ? 0 : next + columns;
    if (engine::Input::GetKeyDown(engine::Key::Up)) next -= columns;
    if (next != _selected) Select(std::clamp(next, 0, count - 1));
}

void SearchBox::Refresh() {
    _query = _field ? _field->text : std::string();
    // The packs are indexed at the first real query, so a search box that is not used costs
    // nothing.
    if (!packsIndexed_ && !_query.empty()) IndexPacks();
    const auto found = search_.Find(_query);
    const bool show = !_query.empty();
    if (_results) _results->SetActive(show);
    _resultTitles.clear();
    engine::Transform* container = _parentContents.get();
    if (!container || !_content) return;
    // A negative maxShown counts as 0.
    const int shown = std::min<int>(static_cast<int>(found.size()), std::max(0, maxShown));
    for (int i = 0; i < shown; ++i) {
        ActionButton* item = ListItemAt(container, *_content, i);
        if (!item) continue;
        item->gameObject()->SetActive(true);
        item->Focused(false);
        // Copied into the callback because the results are local and gone by the time the tile is
        // clicked. The player reads this topic to name the favourite.
        const std::string category = found[static_cast<std::size_t>(i)]->category;
        ShowSoundItem(*item, i, found[static_cast<std::size_t>(i)]->element,
                      [category] { GameSettingMgr::TopicPlayName = category; });
        _resultTitles.push_back(found[static_cast<std::size_t>(i)]->element.NameElement);
    }
    // Tiles left over from a longer result list are hidden and kept for reuse.
    for (int rest = shown; rest < container->childCount(); ++rest)
        container->GetChild(rest)->gameObject()->SetActive(false);
    if (_caption) {
        const std::string quoted = "\xe2\x80\x9c" + _query + "\xe2\x80\x9d";
        // With 120 matches and room for 50 the caption begins "50 of 120 sounds for"; the total is
        // given alone when everything fits.
        if (found.empty()) {
            _caption->text = "No sound matches " + quoted;
        } else if (static_cast<int>(found.size()) > shown) {
            _caption->text =
                std::to_string(shown) + " of " + std::to_string(found.size()) + " sounds for " + quoted;
        } else {
            _caption->text =
                std::to_string(found.size()) + (found.size() == 1 ? " sound for " : " sounds for ") + quoted;
        }
    }
    // The refilled tiles were unmarked above, so the old index is forgotten before the first
    // result is selected.
    _selected = -1;
    Select(_resultTitles.empty() ? -1 : 0);
}

void SearchBox::Select(int index) {
    engine::Transform* container = _parentContents.get();
    auto mark = [container](int at, bool on) {
        if (!container || at < 0 || at >= container->childCount()) return;
        if (auto* item = container->GetChild(at)->gameObject()->GetComponent<ActionButton>())
            item->Focused(on);
    };
    // Indexes outside the container, such as -1 for no selection, are ignored by mark.
    mark(_selected, false);
    _selected = index;
    mark(_selected, true);
}

void SearchBox::OpenSelected() {
    engine::Transform* container = _parentContents.get();
    if (!container || _selected < 0 || _selected >= container->childCount()) return;
    auto* button = container->GetChild(_selected)->gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    // The field gives up the keyboard before the click opens anything.
    _field->Blur();
    button->onClick.Invoke();
}

void SearchBox::Close() {
    if (!_field) return;
    _field->Blur();
    _field->SetText("");
    // Called directly, so the results disappear whether or not SetText reports the change.
    Refresh();
}
