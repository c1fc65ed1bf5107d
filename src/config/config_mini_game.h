#pragma once

#include <memory>
#include <string>

#include "config/sprite_ref.h"
#include "config/topic_data.h"
#include "config/zed_data_table.h"

// One sound category. Field order is the import column order:
// id, title, isLockWithReward, image, _topic (the last two are resource paths).
class ConfigMiniGameRecord {
    REFLECT(ConfigMiniGameRecord, id, title, isLockWithReward, image, _topic)
  public:
    int Id() const { return id; }
    const std::string& Title() const { return title; }
    bool IsLockWithReward() const { return isLockWithReward; }
    const SpriteRef& Image() const { return image; }
    const std::shared_ptr<TopicData>& Topic() const { return _topic; }

  private:
    int id = 0;
    std::string title;  // shown on the home list; the category's name in favourites entries
    bool isLockWithReward = false;
    SpriteRef image;
    std::shared_ptr<TopicData> _topic;
};

// The sound categories, sorted and searched by id; lists show them in that order.
class ConfigMiniGame : public ZedDataTable<ConfigMiniGameRecord> {
    REFLECT_DERIVED(ConfigMiniGame, ZedDataTable<ConfigMiniGameRecord>)
  public:
    void AddKeySearch() override;

    // The topic of the first record, in stored order, whose title equals `topicName` exactly
    // (case-sensitive), or null. A linear scan by title, not the key search.
    std::shared_ptr<TopicData> OnGetTopicData(const std::string& topicName) const;
};
