#include "app/app_types.h"

#include "app/game_mgr.h"
#include "engine/assets/type_registry.h"
#include "foundation/auto_despawn.h"
#include "foundation/observer.h"
#include "ui/framework/view_mgr.h"

void RegisterAppTypes() {
    using namespace Torvane::Base::DesignPattern;
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddComponent<Observer>();
    registry.AddComponent<AutoDeSpawn>();
    registry.AddComponent<GameMgr>();
    registry.AddComponent<ViewMgr>();
    registry.AddComponent<BaseView>();
    registry.AddComponent<EmptyView>();
    registry.AddComponent<BaseViewAnimation>();
    registry.AddComponent<ViewStartAnimation>();
}
