/*
 * Fills the hot panel once with random sounds. Each draw picks a category, then one of its sounds,
 * so a sound in a small category comes up more often than one in a large category.
 */
#include "ui/screens/hot_content.h"

#include "config/config_mgr.h"
#include "data/game_setting_mgr.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "ui/screens/list_items.h"

namespace {
// Range excludes its upper bound for integers, so the count is at most 14.
constexpr int kFewest = 10;
constexpr int kMostExclusive = 15;
}  // namespace

void HotContent::Start() {
    ConfigMgr* config = ConfigMgr::Instance();
    const auto table = config ? config->_ConfigMiniGame() : nullptr;
    engine::Transform* container = _parentContents.get();
    if (!table || table->GetAllRecord().empty() || !container || !_content) {
        engine::LogError("HotContent: the category table, the item template or the container is missing");
        return;
    }
    const auto& categories = table->GetAllRecord();
    const int count = engine::Random::Range(kFewest, kMostExclusive);
    for (int i = 0; i < count; ++i) {
        const auto& category = categories[engine::Random::Range(0, static_cast<int>(categories.size()))];
        const auto& topic = category.Topic();
        // An empty topic would leave no valid index to draw. The skipped draw is not repeated, so
        // the panel can hold fewer than 10 items.
        if (!topic || topic->_topics.empty()) {
            engine::LogError("HotContent: the category '" + category.Title() + "' has no sounds");
            continue;
        }
        const TopicElement& element =
            topic->_topics[engine::Random::Range(0, static_cast<int>(topic->_topics.size()))];
        ActionButton* item = ListItemAt(container, *_content, i);
        if (!item) continue;
        // Copied for the tap, which runs after this loop is over.
        const std::string title = category.Title();
        ShowSoundItem(*item, i, element, [title] { GameSettingMgr::TopicPlayName = title; });
    }
}
