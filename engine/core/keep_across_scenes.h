#pragma once

#include "engine/core/component.h"

namespace engine {

// Marks an authored root object (with its children) to survive scene loads.
class KeepAcrossScenes : public Behaviour {
    REFLECT_DERIVED(KeepAcrossScenes, Behaviour)
  public:
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

}  // namespace engine
