/*
 * Fills a panel once with a random choice of sounds. Start reads the category table, draws a
 * category and then a sound in it for each position, and hands the result to the shared list
 * helpers, which supply the item and wire its tap. A tap records the category's title for the
 * player before the sound opens.
 */
#include "ui/screens/hot_content.h"

#include <set>
#include <utility>

#include "config/config_mgr.h"
#include "data/game_setting_mgr.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "ui/screens/list_items.h"

namespace {
constexpr int kFewest = 10;
constexpr int kMostExclusive = 15;
}  // namespace

void HotContent::Start() {
    ConfigMgr* config = ConfigMgr::Instance();
    const auto table = config ? config->_ConfigMiniGame() : nullptr;
    engine::Transform* container = _parentContents.get();
    // Past this check there is at least one category, so the random index drawn below has a
    // non-empty range.
    if (!table || table->GetAllRecord().empty() || !container || !_content) {
        engine::LogError("HotContent: the category table, the item template or the container is missing");
        return;
    }
    const auto& categories = table->GetAllRecord();
    std::size_t sounds = 0;
    // This total bounds the redraw loop: once as many distinct pairs are picked as there are
    // sounds, no new one can turn up.
    for (const auto& category : categories) sounds += category.Topic() ? category.Topic()->_topics.size() : 0;
    const int count = engine::Random::Range(kFewest, kMostExclusive);
    // Each pick is drawn as before (a category, then one of its sounds) and drawn again while it
    // repeats an earlier pick, as long as the catalogue has sounds not yet shown.
    std::set<std::pair<std::size_t, std::size_t>> picked;
    for (int i = 0; i < count; ++i) {
        std::size_t c = 0, e = 0;
        const ConfigMiniGameRecord* category = nullptr;
        // With 3 sounds and a count of 12, the first three picks differ; from the fourth on,
        // picked.size() equals sounds, so one draw is enough and repeats are let through. An empty
        // category leaves the loop at once and is reported below, and that position gets no item.
        do {
            c = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(categories.size())));
            category = &categories[c];
            const auto& topic = category->Topic();
            if (!topic || topic->_topics.empty()) break;
            e = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(topic->_topics.size())));
        } while (picked.contains({c, e}) && picked.size() < sounds);
        const auto& topic = category->Topic();
        if (!topic || topic->_topics.empty()) {
            engine::LogError("HotContent: the category '" + category->Title() + "' has no sounds");
            continue;
        }
        picked.insert({c, e});
        const TopicElement& element = topic->_topics[e];
        ActionButton* item = ListItemAt(container, *_content, i);
        if (!item) continue;
        const std::string title = category->Title();
        // The title is captured by value because the tap comes long after this loop's locals are
        // gone.
        ShowSoundItem(*item, i, element, [title] { GameSettingMgr::TopicPlayName = title; });
    }
}
