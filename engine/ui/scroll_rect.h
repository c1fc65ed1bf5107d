#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A scroll view: dragging moves `content` inside `viewport` (this object when unset), which
// clips what it shows. The content is kept in bounds: it never leaves a gap at either end,
// and content shorter than the viewport stays at its top (or left). After a drag the content
// coasts on (inertia), slowing by decelerationRate each second. The wheel scrolls too.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    REFLECT_DERIVED(ScrollRect, Behaviour, content, viewport, horizontal, vertical, inertia, decelerationRate,
                    scrollSensitivity, onValueChanged)
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    UiEvent<Vector2> onValueChanged;

    // 1 at the top, 0 at the bottom (Unity's convention); 0 when nothing is hidden.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // Moves the content back in bounds (run after every layout and every drag step).
    void ClampContent();
    // Scrolls the least that brings a rect of the content (screen pixels) wholly into view.
    void ScrollIntoView(const Rect& screenRect);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void DumpState(Json& out) const override;

  private:
    const RectTransform* View() const;
    // Moves the content by a screen-pixel offset (y down).
    void MoveContentBy(Vector2 screenDelta);
    // How far the content must move (screen pixels) to be in bounds.
    Vector2 BoundsOffset() const;
    void NotifyIfMoved();

    bool dragging_ = false;
    Vector2 contentStart_;
    Vector2 pointerStart_;
    Vector2 lastPosition_;
    bool hasLastPosition_ = false;
    Vector2 velocity_;  // local units per second
    Vector2 notifiedPosition_;
};

}  // namespace engine
