/*
 * Builds the category list and rebuilds it when the user's sounds change between none and some.
 * Build fills items by position, reusing those already in the container, and gives each a tap
 * action that passes the interstitial gate, records the topic name and opens the overlay.
 */
#include "ui/screens/home_content.h"

#include "config/config_mgr.h"
#include "data/game_setting_mgr.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "library/my_sounds.h"
#include "ui/screens/list_items.h"

namespace {
constexpr const char* kMySoundsGlyph = "\xe2\x99\xab";  // ♫
}  // namespace

void HomeContent::Start() {
    // A table set in the template wins over the manager's.
    if (!_config) {
        if (ConfigMgr* config = ConfigMgr::Instance()) _config = config->_ConfigMiniGame();
    }
    if (!_config || !_prefabsItem || !_parentContent) {
        engine::LogError("HomeContent: the category table, the item or its container is missing");
        return;
    }
    Build();
}

// The list follows the library: My sounds appears with the first sound and goes with the last.
void HomeContent::Update() {
    if (!_config || !_prefabsItem || !_parentContent) return;
    MySoundsMgr* mine = MySoundsMgr::Current();
    if ((mine && !mine->empty()) != showsMySounds_) Build();
}

void HomeContent::Build() {
    engine::GameObject* first = _prefabsItem.get();
    engine::Transform* container = _parentContent.get();
    engine::Ref<MiniContent> overlay = _miniContent;
    MySoundsMgr* mine = MySoundsMgr::Current();
    // Stored before any early return, so a build that fails is not tried again every frame by
    // Update.
    showsMySounds_ = mine && !mine->empty();
    int i = 0;
    auto next = [&]() -> ActionButton* {
        ActionButton* item = ListItemAt(container, *first, i);
        if (!item) {
            engine::LogError("HomeContent: the item '" + first->path() + "' has no ActionButton");
            return nullptr;
        }
        item->gameObject()->SetActive(true);
        item->BGColor(PaletteColor(i));
        ++i;
        return item;
    };
    if (showsMySounds_) {
        ActionButton* item = next();
        if (!item) return;
        item->Title(MySoundsMgr::kTopicName);
        item->Icon(nullptr);
        item->Glyph(kMySoundsGlyph);
        item->CallBack([overlay] {
            PassInterstitialGate([overlay] {
                GameSettingMgr::TopicPlayName = MySoundsMgr::kTopicName;
                // Looked up again when the gate lets the tap through, since the library may have
                // changed after the list was built.
                MySoundsMgr* mine = MySoundsMgr::Current();
                if (overlay && mine) overlay->OnSetup(mine->Topic().get());
            });
        });
    }
    for (const ConfigMiniGameRecord& record : _config->GetAllRecord()) {
        ActionButton* item = next();
        if (!item) return;
        item->Title(record.Title());
        item->Icon(record.Image());
        // Needed on reuse: the item that showed My sounds may now hold a category, and would
        // otherwise keep its glyph.
        item->Glyph("");
        const std::string title = record.Title();
        const std::shared_ptr<TopicData> topic = record.Topic();
        item->CallBack([overlay, title, topic] {
            PassInterstitialGate([overlay, title, topic] {
                GameSettingMgr::TopicPlayName = title;
                if (overlay) overlay->OnSetup(topic.get());
            });
        });
    }
    // Turns off items left from a longer list: five categories with My sounds use six items, and
    // without it the sixth, at index 5, is hidden.
    for (int rest = i; rest < container->childCount(); ++rest)
        container->GetChild(rest)->gameObject()->SetActive(false);
}

void HomeContent::OnHide() {
    if (_miniContent) _miniContent->OnHide();
    BaseContents::OnHide();
}
