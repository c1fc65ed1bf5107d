#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

// A header's "Stop all": its button is shown only while a sound plays, and silences them all.
class StopAllButton : public engine::Behaviour {
    REFLECT_DERIVED(StopAllButton, engine::Behaviour, _button)
  public:
    engine::Ref<engine::GameObject> _button;

    void OnClickStopAll();
    void Update() override;
};
