#pragma once

#include "engine/core/component.h"

// A quick click on a sound's tile (middle click, Shift+click) plays the sound at once without
// opening the player: on a free voice when sounds may overlap, else replacing what plays.
class QuickPlay : public engine::Behaviour {
    REFLECT_DERIVED(QuickPlay, engine::Behaviour, played)
  public:
    // Quick clicks that found a sound.
    int played = 0;

    void Update() override;
};
