#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "ui/screens/play_view.h"

// The player from the keyboard: Space held is the play button held (with Loop on a press is
// a tap), L the loop switch, F the favourite, + and - the volume steps, T the next timer
// option, Backspace or Alt+Left the back button. Nothing happens while a full-screen ad or a
// dialog covers the player, or while it is not the current view.
class PlayViewKeys : public engine::Behaviour {
    REFLECT_DERIVED(PlayViewKeys, engine::Behaviour, _viewPlay)
  public:
    engine::Ref<PlayView> _viewPlay;

    void Update() override;
    void OnDisable() override;

  private:
    // Space went down while the player took keys: its release ends that press.
    bool spaceHeld_ = false;
};
