/*
 * Fills the registry that ImportReferenceContext also creates assets from, so it must run before
 * an import meets a data-asset reference.
 */
#include "config/config_types.h"

#include "config/config_color.h"
#include "config/config_mgr.h"
#include "config/config_mini_game.h"
#include "config/topic_data.h"
#include "engine/assets/type_registry.h"

void RegisterConfigTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddAsset<ConfigColor>();
    registry.AddAsset<ConfigMiniGame>();
    registry.AddAsset<TopicData>();
    registry.AddComponent<ConfigMgr>();
}
