/*
 * Looks type names up in two separate maps, one for components and one for assets, and answers
 * with a new object or a type description. An unknown name yields null, not an error, so callers
 * must check.
 */
#include "engine/assets/type_registry.h"

#include "engine/assets/asset.h"
#include "engine/core/component.h"

namespace engine {

const TypeInfo& Asset::Reflection() {
    static const TypeInfo info = MakeTypeInfo("Asset", nullptr, {});
    return info;
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so it is ready however early that comes.
    static TypeRegistry registry;
    return registry;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.create();
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.create();
}

const TypeInfo* TypeRegistry::FindComponentType(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.info;
}

}  // namespace engine
