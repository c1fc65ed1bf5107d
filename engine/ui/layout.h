#pragma once

#include "engine/core/component.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// Padding inside a layout group, in canvas units.
struct RectOffset {
    REFLECT(RectOffset, left, right, top, bottom)
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Overrides what a layout group reads from a child; a negative value means "not set".
class LayoutElement : public Behaviour {
    REFLECT_DERIVED(LayoutElement, Behaviour, ignoreLayout, minWidth, minHeight, preferredWidth,
                    preferredHeight, flexibleWidth, flexibleHeight)
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

// Base of the layout groups: they place (and may size) their active children, and report a
// preferred size of their own for content size fitters and outer groups.
class LayoutGroup : public Behaviour {
    REFLECT_DERIVED(LayoutGroup, Behaviour, padding, childAlignment)
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sets the children's position and size along one axis; the group's rect size is known.
    virtual void ArrangeChildren(Axis axis, Vector2 ownSize) = 0;
    virtual float MinSize(Axis axis) const = 0;
    virtual float PreferredSize(Axis axis) const = 0;
    virtual float FlexibleSize(Axis axis) const {
        (void)axis;
        return 0;
    }

  protected:
    // Children that take part: active, not ignoring layout.
    std::vector<RectTransform*> LayoutChildren() const;
    // 0 for left/top, 0.5 for centre, 1 for right/bottom.
    float AlignmentFraction(Axis axis) const;
};

// A row (HorizontalLayoutGroup) or column (VerticalLayoutGroup) of children, spaced apart.
// With childControl* the group sets the children's sizes from their min/preferred/flexible
// sizes; childForceExpand* makes each child take a share of spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    REFLECT_DERIVED(HorizontalOrVerticalLayoutGroup, LayoutGroup, spacing, childControlWidth,
                    childControlHeight, childForceExpandWidth, childForceExpandHeight)
  public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void ArrangeChildren(Axis axis, Vector2 ownSize) override;
    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;
    float FlexibleSize(Axis axis) const override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(Axis mainAxis) : mainAxis_(mainAxis) {}

  private:
    float Total(Axis axis, int which) const;  // which: 0 min, 1 preferred, 2 flexible
    bool Controls(Axis axis) const {
        return axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    }
    bool Expands(Axis axis) const {
        return axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    }
    Axis mainAxis_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    REFLECT_DERIVED(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Vertical) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    REFLECT_DERIVED(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Horizontal) {}
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
inline std::span<const std::string_view> EnumNames(GridCorner) {
    static constexpr std::string_view names[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
    return names;
}
template <>
struct FieldTraits<GridCorner> : NamedEnumTraits<GridCorner> {};

enum class GridAxis { Horizontal, Vertical };
inline std::span<const std::string_view> EnumNames(GridAxis) {
    static constexpr std::string_view names[] = {"Horizontal", "Vertical"};
    return names;
}
template <>
struct FieldTraits<GridAxis> : NamedEnumTraits<GridAxis> {};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
inline std::span<const std::string_view> EnumNames(GridConstraint) {
    static constexpr std::string_view names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
    return names;
}
template <>
struct FieldTraits<GridConstraint> : NamedEnumTraits<GridConstraint> {};

// Children in cells of one size, filling rows (startAxis Horizontal) or columns from a corner.
// Flexible fits as many columns as the width allows.
class GridLayoutGroup : public LayoutGroup {
    REFLECT_DERIVED(GridLayoutGroup, LayoutGroup, cellSize, spacing, startCorner, startAxis, constraint,
                    constraintCount)
  public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void ArrangeChildren(Axis axis, Vector2 ownSize) override;
    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;

    // Columns and rows for `count` children in a rect `width` units wide.
    std::pair<int, int> GridShape(int count, float width) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };
inline std::span<const std::string_view> EnumNames(FitMode) {
    static constexpr std::string_view names[] = {"Unconstrained", "MinSize", "PreferredSize"};
    return names;
}
template <>
struct FieldTraits<FitMode> : NamedEnumTraits<FitMode> {};

// Sizes its own rect to its content's min or preferred size (a list that grows with its items).
class ContentSizeFitter : public Behaviour {
    REFLECT_DERIVED(ContentSizeFitter, Behaviour, horizontalFit, verticalFit)
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// What layout reads from an object: a LayoutElement's values where set, else the largest of
// its layout group and graphics.
float LayoutMinSize(const RectTransform& rect, Axis axis);
float LayoutPreferredSize(const RectTransform& rect, Axis axis);
float LayoutFlexibleSize(const RectTransform& rect, Axis axis);

// Runs content size fitters and layout groups below `root` (a canvas), widths first, then
// heights (which may depend on widths through wrapped text).
void RunLayout(RectTransform& root);

}  // namespace engine
