#pragma once

#include "engine/core/component.h"

namespace Torvane::Base::DesignPattern {

// Hands its own object back to the pool a fixed time after the object becomes active.
// Spelling kept on purpose: see src/NAMES.md.
class AutoDeSpawn : public engine::Behaviour {
    REFLECT_DERIVED(AutoDeSpawn, engine::Behaviour, timeDelay, ignoreTimescale, probalityNoDespawn)
  public:
    float timeDelay = 0;
    bool ignoreTimescale = false;
    // Spelling kept on purpose: see src/NAMES.md.
    float probalityNoDespawn = -1;  // above 0 keeps the object

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine HandBack();
};

}  // namespace Torvane::Base::DesignPattern
