/*
 * Makes `id` the sort and search key, while topics are looked up by title.
 */
#include "config/config_mini_game.h"

void ConfigMiniGame::AddKeySearch() {
    recordCompare = std::make_shared<ConfigCompareKey<ConfigMiniGameRecord>>("id");
}

std::shared_ptr<TopicData> ConfigMiniGame::OnGetTopicData(const std::string& topicName) const {
    for (const ConfigMiniGameRecord& record : records) {
        // A matching record without a topic ends the scan with null too.
        if (record.Title() == topicName) return record.Topic();
    }
    return nullptr;
}
