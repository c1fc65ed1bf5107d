#include "ui/screens/meme_content.h"

#include "data/game_setting_mgr.h"
#include "engine/core/log.h"
#include "ui/screens/list_items.h"

void MemeContent::Start() {
    engine::Transform* container = _parentContents.get();
    // A topic that could not be read was reported when the view was built; the list stays empty.
    if (!memeData && container && _content) return;
    if (!memeData || !container || !_content) {
        engine::LogError("MemeContent: the meme topic, the item template or the container is missing");
        return;
    }
    int i = 0;
    for (const TopicElement& element : memeData->_topics) {
        if (ActionButton* item = ListItemAt(container, *_content, i)) {
            ShowSoundItem(*item, i, element, [] { GameSettingMgr::TopicPlayName = kMemeTopicName; });
        }
        ++i;
    }
}
