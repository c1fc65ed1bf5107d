/*
 * Lists the stored favourites as sound items. Enabling the panel reads the list afresh, switches
 * the placeholder and builds an item per entry by position; disabling it turns the items off.
 */
#include "ui/screens/favourist_content.h"

#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "library/board_sound_entry.h"
#include "library/my_sounds.h"
#include "ui/screens/list_items.h"

void FavouristContent::OnEnable() {
    _lstFavour.clear();
    if (DataAPIController* data = DataAPIController::Instance()) {
        if (auto stored = data->GetFavourLst()) _lstFavour = *stored;
    }
    if (_noFavor) _noFavor->SetActive(_lstFavour.empty());
    Build();
}

void FavouristContent::OnDisable() {
    if (!_parentContents) return;
    // Build activates only as many items as there are entries, so turning them all off here keeps
    // leftovers hidden: after five favourites, a list of three leaves the last two off.
    for (engine::Transform* child : _parentContents->children()) child->gameObject()->SetActive(false);
}

void FavouristContent::Build() {
    engine::Transform* container = _parentContents.get();
    if (!container || !_content) return;
    for (int i = 0; i < static_cast<int>(_lstFavour.size()); ++i) {
        ActionButton* item = ListItemAt(container, *_content, i);
        if (!item) continue;
        item->gameObject()->SetActive(true);
        std::string topicName;
        const TopicElement* element = FindElement(_lstFavour[i], topicName);
        if (!element) {
            // The item goes at the end of the frame, so the entries after it keep their positions.
            engine::Destroy(item->gameObject());
            continue;
        }
        // The topic name is captured by value, because the callback can run after this loop's
        // variable is gone.
        ShowSoundItem(*item, i, *element, [topicName] { GameSettingMgr::TopicPlayName = topicName; });
    }
}

// An entry is "<topic>|<sound>"; one without the separator names nothing.
const TopicElement* FavouristContent::FindElement(const std::string& entry, std::string& topicName) const {
    return FindBoardSoundEntry(entry, _memeTopic, topicName);
}
