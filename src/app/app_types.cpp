#include "app/app_types.h"

#include "engine/assets/type_registry.h"
#include "foundation/auto_despawn.h"
#include "foundation/observer.h"

void RegisterAppTypes() {
    using namespace Torvane::Base::DesignPattern;
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddComponent<Observer>();
    registry.AddComponent<AutoDeSpawn>();
}
