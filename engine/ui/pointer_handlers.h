#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

// The pointer as handlers see it. Positions are screen pixels with the origin at the top left.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;                 // since the previous event
    Vector2 pressPosition;         // where the pointer went down
    Vector2 scrollDelta;           // wheel events
    Ref<GameObject> pointerPress;  // the object that took the pointer-down
    Ref<GameObject> pointerDrag;   // the object being dragged
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler may turn the drag threshold off when the pointer goes down (sliders follow the
    // pointer at once).
    bool useDragThreshold = true;
};

// Hooks a behaviour implements to take pointer events. Events go to the front-most
// raycast-target graphic under the pointer and bubble up its parents to the first object
// with a handler of the kind; every enabled handler of that kind on that object runs.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

// Goes to the object that took the pointer-down, wherever the pointer is released.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Down and up on the same object, without a drag in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

// The keyboard's Enter on the focused widget: it acts as a tap on it would.
class ISubmitHandler {
  public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};

// Text typed while the object has the keyboard focus.
class ITextInputHandler {
  public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& text) = 0;
};

}  // namespace engine
