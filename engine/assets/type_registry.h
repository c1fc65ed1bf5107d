#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/reflect/reflect.h"

namespace engine {

class Asset;
class Component;

// Names of the component and data-asset types that templates, scenes and asset files may
// use, with a way to create each. Filled once at start-up by the engine and the app.
class TypeRegistry {
  public:
    static TypeRegistry& Instance();

    template <class T>
    void AddComponent() {
        components_[T::Reflection().name] = {&T::Reflection(), [] { return std::make_unique<T>(); }};
    }
    template <class T>
    void AddAsset() {
        assets_[T::Reflection().name] = {&T::Reflection(), [] { return std::make_shared<T>(); }};
    }

    std::unique_ptr<Component> CreateComponent(const std::string& name) const;
    std::shared_ptr<Asset> CreateAsset(const std::string& name) const;
    const TypeInfo* FindComponentType(const std::string& name) const;
    bool IsAssetType(const std::string& name) const { return assets_.count(name) != 0; }

  private:
    struct ComponentEntry {
        const TypeInfo* info;
        std::function<std::unique_ptr<Component>()> create;
    };
    struct AssetEntry {
        const TypeInfo* info;
        std::function<std::shared_ptr<Asset>()> create;
    };
    std::map<std::string, ComponentEntry, std::less<>> components_;
    std::map<std::string, AssetEntry, std::less<>> assets_;
};

}  // namespace engine
