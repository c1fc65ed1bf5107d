/*
 * Builds the category list and connects it to the overlay. Start fills one item per record; a tap
 * passes the interstitial gate, stores the category title and has MiniContent list the topic's
 * sounds.
 */
#include "ui/screens/home_content.h"

#include "config/config_mgr.h"
#include "data/game_setting_mgr.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "ui/screens/list_items.h"

void HomeContent::Start() {
    if (!_config) {
        if (ConfigMgr* config = ConfigMgr::Instance()) _config = config->_ConfigMiniGame();
    }
    engine::GameObject* first = _prefabsItem.get();
    engine::Transform* container = _parentContent.get();
    if (!_config || !first || !container) {
        engine::LogError("HomeContent: the category table, the item or its container is missing");
        return;
    }
    engine::Ref<MiniContent> overlay = _miniContent;
    int i = 0;
    for (const ConfigMiniGameRecord& record : _config->GetAllRecord()) {
        // Record 0 fills the authored item itself and later ones fill copies of it, so 4 records
        // make 3 copies. Each copy starts with the first item's content, and the setters below
        // overwrite it.
        engine::GameObject* object = i == 0 ? first : engine::Instantiate(first, container);
        auto* item = object->GetComponent<ActionButton>();
        if (!item) {
            engine::LogError("HomeContent: the item '" + object->path() + "' has no ActionButton");
            return;
        }
        item->BGColor(PaletteColor(i));
        item->Title(record.Title());
        item->Icon(record.Image());
        const std::string title = record.Title();
        const std::shared_ptr<TopicData> topic = record.Topic();
        item->CallBack([overlay, title, topic] {
            PassInterstitialGate([overlay, title, topic] {
                // Stored here because the overlay's own items pass no beforeOpen step and so do
                // not set the topic name.
                GameSettingMgr::TopicPlayName = title;
                if (overlay) overlay->OnSetup(topic.get());
            });
        });
        ++i;
    }
}

void HomeContent::OnHide() {
    if (_miniContent) _miniContent->OnHide();
    BaseContents::OnHide();
}
