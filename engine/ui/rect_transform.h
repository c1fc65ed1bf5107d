#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_parts.h"

namespace engine {

// Where a rect transform sits on the screen: the screen position of its pivot (pixels, y up
// from the bottom of the screen), screen pixels per local unit, and its size in local units.
struct UiGeometry {
    Vector2 origin;
    Vector2 scale{1, 1};
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};

    // Bottom-left corner of the rect in local units relative to the pivot.
    Vector2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    // The rect in screen pixels with the origin at the top left.
    Rect ScreenRect(float screenHeight) const;
    // A screen point (top-left origin) in local units relative to the pivot, y up.
    Vector2 ScreenToLocal(Vector2 screen, float screenHeight) const;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

// The transform of UI objects: a rectangle placed relative to its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), an anchored position
// (pivot offset from the anchor point) and a size delta (size beyond the anchors' span).
// Local coordinates have y up, as authored layouts expect; screen rects have y down.
class RectTransform : public Transform {
  public:
    static const TypeInfo& Reflection();
    const TypeInfo& reflection() const override { return Reflection(); }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Makes the size along one axis `size` local units, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors and offsets that make the rect fill its parent.
    void StretchToParent();

    // The rect in local units relative to the pivot (x, y = lower-left corner).
    Rect rect() const;
    Vector2 size() const;
    UiGeometry geometry() const;
    // The rect in screen pixels, origin at the top left.
    Rect screenRect() const;

    // "anchoredPosition", "scale" and "rect" (screen pixels).
    void DumpState(Json& out) const override;

    // The object's UI components (see PartsOf).
    UiParts& CachedParts() const { return parts_; }

  private:
    mutable UiParts parts_;
};

// Geometry of `child` inside a parent whose geometry is known.
UiGeometry ChildGeometry(const UiGeometry& parent, const RectTransform& child);
// Geometry of any transform: rect transforms are placed inside their parents up to the root
// canvas, which covers the screen; other transforms take their parent's geometry.
UiGeometry ComputeGeometry(const Transform* transform);

}  // namespace engine
