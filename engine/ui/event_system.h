#pragma once

#include <vector>

#include "engine/host/input.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class GameObject;
class Graphic;
class UiSystem;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
};

// Turns pointer events into handler calls. The pointer is ray-cast against raycast-target
// graphics, front-most first (canvas-group blocksRaycasts and clipping respected); down goes
// to the first handler up the hit object's parents, up goes to the object that took the
// down, a click needs the release over that same object and no drag in between, and a drag
// starts once the pointer has moved pixelDragThreshold pixels (a drag cancels the click of a
// button it started on). One per runtime, run in the input phase of each frame.
class EventSystem {
  public:
    explicit EventSystem(UiSystem& ui);

    // The current runtime's event system.
    static EventSystem& current();

    // Everything under a screen point (top-left origin), front-most first; with respectClip
    // false, also what a scroll view's clipping hides there.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint, bool respectClip = true);
    // Whether the pointer is over any raycast target now.
    bool IsPointerOverGameObject();

    void Process(const std::vector<PointerEvent>& events);
    void Handle(const PointerEvent& event);

    // The keyboard focus: Tab and Shift+Tab move it through the reachable widgets in reading
    // order, the arrows to the nearest one that way (not with Alt held: Alt+arrows are the
    // app's), Enter acts on it as a tap would, typed text goes to it. The ring around it shows
    // from the first navigation key until the pointer is used again.
    void ProcessKeys(const InputState& input);
    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* object, bool showRing);
    // Once the frame's layout is done: a focused widget that went away loses the focus, and one
    // covered by something in front (a dialog, an overlay) gives it up until it shows again,
    // when it gets it back if nothing else has it, as a desktop dialog hands the focus back to
    // the widget that opened it.
    void ReviewFocus();
    bool focusRingVisible() const { return ringVisible_ && selected(); }
    // The widget under the pointer (null when none).
    GameObject* hovered() const { return hovered_.get(); }

    // The object that took the current pointer-down (null when the pointer is up).
    GameObject* pressedObject() const;
    bool dragging() const { return pressed_ && data_.dragging; }

    float pixelDragThreshold = 10;

  private:
    void Down(Vector2 position);
    void Move(Vector2 position);
    void Up(Vector2 position);
    void Wheel(Vector2 position, Vector2 amount);
    GameObject* TopObject(Vector2 position);
    void UpdateHover(Vector2 position);
    void MoveFocus(GameObject* to);
    bool Covered(GameObject* object);

    UiSystem& ui_;
    PointerEventData data_;
    bool pressed_ = false;
    Ref<GameObject> selected_;
    Ref<GameObject> covered_;  // had the focus when something covered it
    bool coveredRing_ = false;
    Ref<GameObject> hovered_;
    bool ringVisible_ = false;
};

}  // namespace engine
