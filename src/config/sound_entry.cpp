/*
 * Resolves a stored sound entry to its element by splitting off the topic name, choosing the meme
 * list or a category's topic, then searching that topic by sound name.
 */
#include "config/sound_entry.h"

#include "config/config_mgr.h"
#include "engine/assets/resources.h"

// The topic name of the meme list in entries; never looked up in the category table.
static constexpr const char* kMemeEntryTopic = "Meme";

const TopicElement* FindSoundEntry(const std::string& entry, const std::shared_ptr<TopicData>& memeTopic,
                                   std::string& topicName) {
    // Splits at the first bar: "Animals|Cow" gives "Animals" and "Cow", and further bars stay in
    // the sound name. Without a bar, topicName is left unchanged.
    const auto bar = entry.find('|');
    if (bar == std::string::npos) return nullptr;
    topicName = entry.substr(0, bar);
    const std::string soundName = entry.substr(bar + 1);
    std::shared_ptr<TopicData> topic;
    if (topicName == kMemeEntryTopic) {
        topic = memeTopic;
    } else if (ConfigMgr* config = ConfigMgr::Instance(); config && config->_ConfigMiniGame()) {
        topic = config->_ConfigMiniGame()->OnGetTopicData(topicName);
    }
    // The result points into the topic's own list, so it is valid only while that topic is alive
    // and its list unchanged.
    return topic ? topic->OnGetTopicWithName(soundName) : nullptr;
}

const TopicElement* FindSoundEntry(const std::string& entry) {
    static const std::string kMemeAsset = "Topics/Meme";
    std::string topicName;
    return FindSoundEntry(entry, engine::Resources::Load<TopicData>(kMemeAsset), topicName);
}
