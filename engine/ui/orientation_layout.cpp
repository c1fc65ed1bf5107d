/*
 * Lays children out as a row of equal cells or as a column spread over the group's height, as
 * IsRow decides from the width. ArrangeChildren handles one axis per call and asks IsRow each
 * time, so both calls need the same width to agree on the shape. The size reported to outer layout
 * is that of the column, whichever shape is in use.
 */
#include "engine/ui/orientation_layout.h"

#include <algorithm>

namespace engine {

namespace {

// A disabled LayoutElement counts as none, and a negative value as not set; 0 is a real size and
// is returned.
float PreferredOr(const RectTransform& child, Axis axis, float fallback) {
    const LayoutElement* e = PartsOf(child.gameObject()).layoutElement;
    if (e && e->enabled()) {
        const float v = axis == Axis::Horizontal ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return v;
    }
    return fallback;
}

// Anchors the child at the group's top-left along `axis` with its edge `pos` units in.
void Place(RectTransform& child, Axis axis, float pos, float size) {
    if (axis == Axis::Horizontal) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        // The position is that of the pivot, not the edge: 10 units in, with size 100 and pivot
        // 0.5, gives 60.
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        // y grows upwards from the top anchor, hence the minus signs: 10 units down, with size 40
        // and pivot 0.5, gives -30.
        child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
    }
}

}  // namespace

void OrientationLayoutGroup::ArrangeChildren(Axis axis, Vector2 ownSize) {
    const auto children = LayoutChildren();
    // Also keeps the division by count below from dividing by zero.
    if (children.empty()) return;
    const float innerWidth = ownSize.x - padding.left - padding.right;
    const float innerHeight = ownSize.y - padding.top - padding.bottom;
    const auto count = static_cast<float>(children.size());
    const bool row = IsRow(ownSize.x);

    if (axis == Axis::Horizontal) {
        // An inner width of 320 with spacing 10 and three children gives cells of 100. In a row, a
        // child preferring 60 is centred in its cell, 20 from each side; in a column, each child
        // takes the full width.
        const float cell = row ? (innerWidth - spacing * (count - 1)) / count : innerWidth;
        float pos = padding.left;
        for (RectTransform* child : children) {
            const float width = row ? std::min(cell, PreferredOr(*child, axis, cell)) : cell;
            Place(*child, axis, pos + (cell - width) / 2, width);
            if (row) pos += cell + spacing;
        }
        return;
    }

    std::vector<float> heights;
    float total = 0;
    for (RectTransform* child : children) {
        heights.push_back(PreferredOr(*child, axis, child->size().y));
        total += heights.back();
    }
    if (row) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Each child is aligned on its own: 40 high in 100 with a fraction of 0.5, it sits 30
            // below the padding. A child that is too tall gets a negative spare and sticks out.
            const float spare = innerHeight - heights[i];
            Place(*children[i], axis, padding.top + spare * AlignmentFraction(Axis::Vertical), heights[i]);
        }
        return;
    }
    // Space between: the last child's bottom is the group's, even when the children overlap
    // (a child may be taller than what it draws, as long as what it draws does not overlap).
    const float gap = children.size() > 1 ? (innerHeight - total) / (count - 1) : 0;
    // With an inner height of 300 and heights 50, 100 and 50, the gap is 50 and the tops fall at
    // 0, 100 and 250 past the padding. `spacing` plays no part here, and a lone child stays at the
    // top.
    float pos = padding.top;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Place(*children[i], axis, pos, heights[i]);
        pos += heights[i] + gap;
    }
}

float OrientationLayoutGroup::MinSize(Axis axis) const {
    return PreferredSize(axis);
}

float OrientationLayoutGroup::PreferredSize(Axis axis) const {
    // As a column: the children's heights stacked and the widest child.
    float total = 0;
    const auto children = LayoutChildren();
    for (const RectTransform* child : children) {
        const float v =
            PreferredOr(*child, axis, axis == Axis::Horizontal ? child->size().x : child->size().y);
        total = axis == Axis::Vertical ? total + v : std::max(total, v);
    }
    // Heights 50, 100 and 50 with spacing 10 make 220 before padding. At exactly that height, the
    // gap worked out in ArrangeChildren equals `spacing`.
    if (axis == Axis::Vertical && children.size() > 1)
        total += spacing * static_cast<float>(children.size() - 1);
    return total + (axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom);
}

}  // namespace engine
