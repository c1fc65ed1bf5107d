#pragma once

#include "engine/core/component.h"
#include "engine/ui/canvas.h"

// A panel of the start view: shown by fading its canvas group in over 0.1 s, hidden by
// fading it out over 0.15 s and then deactivating it. A panel stops taking touches the
// moment its hide begins.
class BaseContents : public engine::Behaviour {
    REFLECT_DERIVED(BaseContents, engine::Behaviour, _canvasGroup)
  public:
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    virtual void OnShow();
    virtual void OnHide();
};
