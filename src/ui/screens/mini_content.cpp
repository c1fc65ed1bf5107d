/*
 * Shows one topic's sounds in a fading overlay. OnSetup picks the topic and Fill copies its
 * entries into shown_, from which the grid binds its tiles; Update keeps the grid following and
 * refills it when the user's own sounds change. The canvas group's blocksRaycasts doubles as the
 * open state.
 */
#include "ui/screens/mini_content.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_tweens.h"
#include "library/my_sounds.h"
#include "ui/screens/list_items.h"

namespace {
constexpr float kFadeSeconds = 0.15f;
}  // namespace

void MiniContent::Start() {
    engine::Ref<MiniContent> self = this;
    if (_btnBack) {
        _btnBack->onClick.AddListener([self] {
            if (self) self->OnHide();
        });
    }
}

void MiniContent::Update() {
    if (showsMySounds_) {
        MySoundsMgr* mine = MySoundsMgr::Current();
        if (mine && mine->revision() != shownRevision_) {
            // Noted before refilling, so each change leads to one refill and not one per frame.
            shownRevision_ = mine->revision();
            if (_parentContent && _prefabsItem) Fill(*mine->Topic());
        }
    }
    if (grid_) grid_->Follow();
}

void MiniContent::OnSetup(const TopicData* topicData) {
    engine::Transform* container = _parentContent.get();
    if (!topicData || !container || !_prefabsItem) return;
    MySoundsMgr* mine = MySoundsMgr::Current();
    // Compared by address, not by name: only the manager's own topic object turns on the refills
    // in Update().
    showsMySounds_ = mine && topicData == mine->Topic().get();
    shownRevision_ = mine ? mine->revision() : -1;
    Fill(*topicData);
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->blocksRaycasts = true;
        // Replaces a fade-out still running, whose end would otherwise hide the new items.
        engine::KillTweens(group);
        engine::DOFade(group, 1.0f, kFadeSeconds);
    }
}

void MiniContent::Fill(const TopicData& topicData) {
    if (_txtTitle) _txtTitle->text = topicData.nameTocpic;
    auto* container = dynamic_cast<engine::RectTransform*>(_parentContent.get());
    if (!grid_) grid_ = std::make_unique<VirtualGrid>(container, _prefabsItem.get());
    // The tiles' callbacks copy their entry, so the list keeps its own copy for rebinding.
    shown_ = topicData._topics;
    // The callback reads shown_ by index, so shown_ has to be replaced before Show() is called.
    grid_->Show(static_cast<int>(shown_.size()), [this](ActionButton& item, int index) {
        ShowSoundItem(item, index, shown_[static_cast<std::size_t>(index)], {});
    });
}

void MiniContent::OnHide() {
    // Cleared first, so that Update() does not refill a list that is closing.
    showsMySounds_ = false;
    if (grid_) grid_->Clear();
    engine::CanvasGroup* group = _canvasGroup.get();
    engine::Ref<engine::Transform> container = _parentContent.get();
    // Runs when the fade ends, so it holds a Ref and checks it rather than trusting a bare
    // pointer.
    auto deactivateItems = [container] {
        if (!container) return;
        for (engine::Transform* child : container->children()) child->gameObject()->SetActive(false);
    };
    if (!group) {
        deactivateItems();
        return;
    }
    group->blocksRaycasts = false;
    engine::KillTweens(group);
    engine::DOFade(group, 0.0f, kFadeSeconds)->OnComplete(deactivateItems);
}

bool MiniContent::IsOpen() const {
    // False from the moment OnHide() starts, though the overlay is still fading; without a canvas
    // group it is always false.
    return isActiveAndEnabled() && _canvasGroup && _canvasGroup->blocksRaycasts;
}
