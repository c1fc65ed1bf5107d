#pragma once

#include "engine/core/component.h"

namespace engine {

// Clips everything below it to its rect.
class RectMask2D : public Behaviour {
    REFLECT_DERIVED(RectMask2D, Behaviour)
};

// Clips everything below it to its rect (masks are rectangular here); showMaskGraphic false
// hides the object's own graphic while it still takes the pointer.
class Mask : public Behaviour {
    REFLECT_DERIVED(Mask, Behaviour, showMaskGraphic)
  public:
    bool showMaskGraphic = true;
};

}  // namespace engine
