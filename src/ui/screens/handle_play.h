#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"
#include "ui/screens/play_view.h"

// Sits on the play button: pointer-down plays, pointer-up (wherever the finger is lifted)
// ends the press. Enter on the focused button is a click: a press and its end at once, as
// Space tapped (with the loop on, it starts the loop).
class HandlePlay : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::ISubmitHandler {
    REFLECT_DERIVED(HandlePlay, engine::Behaviour, _viewPlay)
  public:
    engine::Ref<PlayView> _viewPlay;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnSubmit() override;
};
