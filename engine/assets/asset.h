#pragma once

#include <string>

#include "engine/reflect/reflect.h"

namespace engine {

// Something loaded by resource path: a template, a scene, a sprite, an audio clip or a
// data asset. A loaded asset is cached, so the same path gives the same object.
class Asset {
  public:
    virtual ~Asset() = default;
    static const TypeInfo& Reflection();
    virtual const TypeInfo& reflection() const { return Reflection(); }

    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

    // Runs after a data asset's fields are loaded (tables set up their search here).
    virtual void OnEnable() {}

  private:
    std::string resourcePath_;
};

}  // namespace engine
