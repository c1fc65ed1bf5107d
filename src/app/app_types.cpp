/*
 * Fills the shared type registry in two steps: the foundation, game, sound and view components are
 * added directly, then each module registers its own types. The host gets this function through
 * the app definition's registerTypes.
 */
#include "app/app_types.h"

#include "ads/ads_types.h"
#include "analytics/analytics_types.h"
#include "app/game_mgr.h"
#include "config/config_types.h"
#include "data/data_types.h"
#include "engine/assets/type_registry.h"
#include "foundation/auto_despawn.h"
#include "foundation/observer.h"
#include "library/my_sounds.h"
#include "ui/framework/framework_types.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/screen_types.h"

void RegisterAppTypes() {
    using namespace Torvane::Base::DesignPattern;
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddComponent<Observer>();
    registry.AddComponent<AutoDeSpawn>();
    registry.AddComponent<GameMgr>();
    registry.AddComponent<MySoundsMgr>();
    registry.AddComponent<ViewMgr>();
    registry.AddComponent<BaseView>();
    registry.AddComponent<EmptyView>();
    registry.AddComponent<BaseViewAnimation>();
    registry.AddComponent<ViewStartAnimation>();
    // From here on each module keeps its own list, so a new data, config, ads, analytics,
    // framework or screen type goes there.
    RegisterDataTypes();
    RegisterConfigTypes();
    RegisterAdsTypes();
    RegisterAnalyticsTypes();
    RegisterFrameworkTypes();
    RegisterScreenTypes();
}
