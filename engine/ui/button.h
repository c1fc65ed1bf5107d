#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Runs onClick when tapped while interactable. Listeners written in the template stay when
// the run-time ones are removed.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    REFLECT_DERIVED(Button, Selectable, onClick)
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks it as a tap would (when active and interactable).
    void Press();
    void OnSubmit() override { Press(); }
};

}  // namespace engine
