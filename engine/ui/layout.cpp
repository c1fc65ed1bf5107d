/*
 * Resolves the layout of a tree of rects by rewriting their anchors, anchored position and size
 * delta in place. RunLayout makes two full walks from the root, horizontal then vertical; in each,
 * LayoutAxis settles a rect's own size, lets its group place the children, then descends with that
 * size. Final sizes thus flow from parent to child, while the min, preferred and flexible queries
 * recurse from a group into its children. Heights may depend on widths, so the vertical walk
 * relies on the horizontal one having finished.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"

namespace engine {

namespace {
// Returns a reference, so the same code can write either x or y of an anchor, position or size.
float& At(Vector2& v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
float At(const Vector2& v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}

// A disabled LayoutElement counts as none, so its values, ignoreLayout included, stop applying.
const LayoutElement* ElementOf(const RectTransform& rect) {
    const LayoutElement* e = PartsOf(rect.gameObject()).layoutElement;
    return e && e->enabled() ? e : nullptr;
}

LayoutGroup* GroupOf(const RectTransform& rect) {
    LayoutGroup* g = PartsOf(rect.gameObject()).layoutGroup;
    return g && g->enabled() ? g : nullptr;
}

// The size a child has now along an axis (what a group keeps when it does not size it).
float CurrentSize(const RectTransform& child, Axis axis, Vector2 parentSize) {
    // Stretched anchors contribute a share of the parent: anchors 0 to 1 in a parent of 200 with a
    // sizeDelta of -20 give 180.
    const float span = At(child.anchorMax, axis) - At(child.anchorMin, axis);
    return span * At(parentSize, axis) + At(child.sizeDelta, axis);
}

// Anchors the child at the group's top-left along `axis` and puts its edge `pos` units in,
// `size` units long.
void PlaceChild(RectTransform& child, Axis axis, float pos, float size) {
    // Y points up in rect space while pos counts down from the top, hence the vertical anchor of 1
    // and the negated offset below.
    const float anchor = axis == Axis::Horizontal ? 0.0f : 1.0f;
    At(child.anchorMin, axis) = anchor;
    At(child.anchorMax, axis) = anchor;
    At(child.sizeDelta, axis) = size;
    if (axis == Axis::Horizontal) {
        // anchoredPosition locates the pivot, not the edge: pos 10, size 100 and pivot 0.5 give x
        // = 60, and the vertical branch gives y = -60.
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
    }
}

float PaddingStart(const RectOffset& p, Axis axis) {
    return axis == Axis::Horizontal ? p.left : p.top;
}
float PaddingTotal(const RectOffset& p, Axis axis) {
    return axis == Axis::Horizontal ? p.left + p.right : p.top + p.bottom;
}

// Called for active objects only: the walk skips inactive children.
void LayoutAxis(RectTransform& rect, Vector2 parentSize, Axis axis, bool isRoot) {
    const UiParts& parts = PartsOf(rect.gameObject());
    Vector2 size{CurrentSize(rect, Axis::Horizontal, parentSize),
                 CurrentSize(rect, Axis::Vertical, parentSize)};
    // The root is passed an empty parentSize, so its size is read from its geometry instead, and
    // the fitter step below leaves it alone.
    if (isRoot) size = rect.size();
    if (const ContentSizeFitter* fitter = parts.fitter; fitter && fitter->enabled() && !isRoot) {
        const FitMode mode = axis == Axis::Horizontal ? fitter->horizontalFit : fitter->verticalFit;
        if (mode != FitMode::Unconstrained) {
            const float wanted =
                mode == FitMode::MinSize ? LayoutMinSize(rect, axis) : LayoutPreferredSize(rect, axis);
            const float span = At(rect.anchorMax, axis) - At(rect.anchorMin, axis);
            // Solves CurrentSize for sizeDelta: wanting 300 with anchors 0 to 1 in a parent of 200
            // stores 100.
            At(rect.sizeDelta, axis) = wanted - span * At(parentSize, axis);
            // The group and the children below must work with the fitted size, not the one
            // computed on entry.
            At(size, axis) = wanted;
        }
    }
    // Must come before the descent: it writes the children's anchors and sizeDelta, from which
    // each child's own size is then computed.
    if (LayoutGroup* group = GroupOf(rect)) group->ArrangeChildren(axis, size);
    // Children that ignore layout are still visited, so groups inside them run. A child without a
    // RectTransform is skipped with everything below it.
    for (Transform* child : rect.children()) {
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) LayoutAxis(*childRect, size, axis, false);
    }
}
}  // namespace

// ---- what layout reads from an object ----------------------------------------------------

float LayoutMinSize(const RectTransform& rect, Axis axis) {
    if (const LayoutElement* e = ElementOf(rect)) {
        const float v = axis == Axis::Horizontal ? e->minWidth : e->minHeight;
        // Zero counts as set, so an element can force a minimum of 0 over what a group would
        // report.
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(rect)) return g->MinSize(axis);
    return 0;
}

float LayoutPreferredSize(const RectTransform& rect, Axis axis) {
    float preferred = 0;
    if (const LayoutElement* e = ElementOf(rect)) {
        const float v = axis == Axis::Horizontal ? e->preferredWidth : e->preferredHeight;
        // The preferred size is raised to the minimum: preferredWidth 50 with minWidth 80 gives
        // 80.
        if (v >= 0) return std::max(v, LayoutMinSize(rect, axis));
    }
    // An enabled group decides alone; the graphics on the same object are read only when there is
    // none.
    if (const LayoutGroup* g = GroupOf(rect)) {
        preferred = g->PreferredSize(axis);
    } else {
        for (const Graphic* graphic : PartsOf(rect.gameObject()).graphics) {
            if (graphic->enabled()) preferred = std::max(preferred, graphic->PreferredSize(axis));
        }
    }
    return std::max(preferred, LayoutMinSize(rect, axis));
}

// The result is a weight for sharing spare room, not a length. Graphics add nothing, so without an
// element value or a group it is 0.
float LayoutFlexibleSize(const RectTransform& rect, Axis axis) {
    if (const LayoutElement* e = ElementOf(rect)) {
        const float v = axis == Axis::Horizontal ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(rect)) return g->FlexibleSize(axis);
    return 0;
}

// ---- groups ------------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    // Hierarchy order is kept, and the groups lay children out in that order.
    for (Transform* child : transform()->children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (!rect || !child->gameObject()->activeSelf()) continue;
        if (const LayoutElement* e = ElementOf(*rect); e && e->ignoreLayout) continue;
        out.push_back(rect);
    }
    return out;
}

float LayoutGroup::AlignmentFraction(Axis axis) const {
    // Relies on TextAnchor being numbered row by row, three to a row: value 2 gives 1 across and 0
    // down, value 4 gives 0.5 for both.
    const int a = static_cast<int>(childAlignment);
    return axis == Axis::Horizontal ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Sums the children along the main axis and takes the largest across it. Three children of 100
// with spacing 10 and padding 5 on both ends make 330 along the row.
float HorizontalOrVerticalLayoutGroup::Total(Axis axis, int which) const {
    const auto children = LayoutChildren();
    float total = 0;
    for (const RectTransform* child : children) {
        float v = 0;
        if (which == 0) {
            v = LayoutMinSize(*child, axis);
        } else if (which == 1) {
            // A child the group does not size keeps its present size, so that is the room it will
            // take, whatever it would prefer.
            v = Controls(axis) ? LayoutPreferredSize(*child, axis) : At(child->size(), axis);
            if (!Controls(axis)) v = std::max(v, 0.0f);
        } else {
            v = LayoutFlexibleSize(*child, axis);
            // Force expand gives each child a weight of at least 1; a larger weight of its own
            // stays.
            if (Expands(axis)) v = std::max(v, 1.0f);
        }
        total = axis == mainAxis_ ? total + v : std::max(total, v);
    }
    // Flexible totals are weights, so neither gaps nor padding are added to them.
    if (axis == mainAxis_ && which != 2 && children.size() > 1)
        total += spacing * static_cast<float>(children.size() - 1);
    if (which != 2) total += PaddingTotal(padding, axis);
    return total;
}

float HorizontalOrVerticalLayoutGroup::MinSize(Axis axis) const {
    return Total(axis, 0);
}
float HorizontalOrVerticalLayoutGroup::PreferredSize(Axis axis) const {
    return Total(axis, 1);
}
float HorizontalOrVerticalLayoutGroup::FlexibleSize(Axis axis) const {
    return Total(axis, 2);
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(Axis axis, Vector2 ownSize) {
    const auto children = LayoutChildren();
    // Besides saving work, this keeps the unsigned children.size() - 1 further down from wrapping
    // around.
    if (children.empty()) return;
    const float inner = At(ownSize, axis) - PaddingTotal(padding, axis);
    const float start = PaddingStart(padding, axis);
    const float align = AlignmentFraction(axis);
    const bool controls = Controls(axis);

    if (axis != mainAxis_) {
        // Across the row: each child on its own, aligned within the inner size.
        for (RectTransform* child : children) {
            float size = At(child->size(), axis);
            if (controls) {
                const float min = LayoutMinSize(*child, axis);
                const float preferred = LayoutPreferredSize(*child, axis);
                const float flexible =
                    std::max(LayoutFlexibleSize(*child, axis), Expands(axis) ? 1.0f : 0.0f);
                // The minimum wins over the inner size. With min 50 and preferred 120, an inner
                // size of 200 gives 120, or 200 if the child is flexible, and an inner size of 30
                // gives 50.
                size = std::max(min, std::min(inner, flexible > 0 ? inner : preferred));
            }
            // A child larger than the inner size makes the slack negative, so centre alignment
            // lets it overhang both sides equally.
            PlaceChild(*child, axis, start + (inner - size) * align, size);
        }
        return;
    }

    // Along the row: preferred sizes, spare room shared by flexibility, squeezed towards the
    // minimum sizes when there is too little.
    std::vector<float> sizes(children.size());
    float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (controls) {
            const float min = LayoutMinSize(*children[i], axis);
            const float preferred = LayoutPreferredSize(*children[i], axis);
            totalMin += min;
            totalPreferred += preferred;
            sizes[i] = preferred;
        } else {
            sizes[i] = At(children[i]->size(), axis);
            totalMin += sizes[i];
            totalPreferred += sizes[i];
        }
        totalFlexible += std::max(LayoutFlexibleSize(*children[i], axis), Expands(axis) ? 1.0f : 0.0f);
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const float room = inner - gaps;
    // The second test also guards the division: with equal totals there is nothing to squeeze.
    if (controls && room < totalPreferred && totalPreferred > totalMin) {
        // t says how far the room reaches from all minimums (0) to all preferred sizes (1). Room
        // 150 between totals of 100 and 200 gives 0.5, so a child with min 40 and preferred 100
        // gets 70. Below the total minimum, t stays 0 and the row overflows.
        const float t = std::clamp((room - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const float min = LayoutMinSize(*children[i], axis);
            sizes[i] = min + (sizes[i] - min) * t;
        }
    }
    float used = gaps;
    for (float s : sizes) used += s;
    const float spare = inner - used;
    float offset = 0;
    if (spare > 0 && totalFlexible > 0) {
        // Spare room goes to flexible children: their cells grow; controlled children fill them.
        std::vector<float> cells(sizes);
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Must match the weight summed into totalFlexible, or the shares would not add up to
            // spare. Weights 1 and 2 split a spare 90 into 30 and 60.
            const float flexible =
                std::max(LayoutFlexibleSize(*children[i], axis), Expands(axis) ? 1.0f : 0.0f);
            cells[i] += spare * flexible / totalFlexible;
        }
        float pos = start;
        for (std::size_t i = 0; i < children.size(); ++i) {
            // A child the group does not size keeps its size and is aligned inside its grown cell:
            // size 50 in a cell of 80 sits 15 in when centred.
            const float size = controls ? cells[i] : sizes[i];
            PlaceChild(*children[i], axis, pos + (cells[i] - size) * align, size);
            pos += cells[i] + spacing;
        }
        return;
    }
    // Only positive spare is aligned. An overflowing row begins at the start padding and runs past
    // the far end.
    if (spare > 0) offset = spare * align;
    float pos = start + offset;
    for (std::size_t i = 0; i < children.size(); ++i) {
        PlaceChild(*children[i], axis, pos, sizes[i]);
        pos += sizes[i] + spacing;
    }
}

std::pair<int, int> GridLayoutGroup::GridShape(int count, float width) const {
    // Past this point count is at least 1, which keeps columns at 1 or more and the row division
    // valid.
    if (count <= 0) return {0, 0};
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == GridConstraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up, so 7 children in 3 rows need 3 columns.
        columns = (count + rows - 1) / rows;
    } else {
        const float inner = width - padding.left - padding.right;
        const float step = cellSize.x + spacing.x;
        // n columns have only n - 1 gaps, so one spacing is added before dividing: inner 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from
        // losing a column to rounding.
        columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : 1;
        columns = std::clamp(columns, 1, count);
    }
    columns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    return {columns, rows};
}

float GridLayoutGroup::MinSize(Axis axis) const {
    // Cells do not shrink, so the minimum height is the preferred one. In width, a grid without a
    // fixed column count can wrap down to a single column.
    if (axis == Axis::Vertical) return PreferredSize(axis);
    const int count = static_cast<int>(LayoutChildren().size());
    if (constraint == GridConstraint::FixedColumnCount) return PreferredSize(axis);
    return count > 0 ? padding.left + padding.right + cellSize.x : padding.left + padding.right;
}

float GridLayoutGroup::PreferredSize(Axis axis) const {
    const int count = static_cast<int>(LayoutChildren().size());
    if (axis == Axis::Horizontal) {
        int columns = count;
        if (constraint == GridConstraint::FixedColumnCount)
            columns = std::min(count, std::max(1, constraintCount));
        // The width of 0 is harmless, since the fixed-row branch of GridShape does not read it.
        if (constraint == GridConstraint::FixedRowCount) columns = GridShape(count, 0).first;
        if (constraint == GridConstraint::Flexible) {
            // With no width to go by, aims for a roughly square grid: 10 children ask for 4
            // columns.
            columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        return padding.left + padding.right + static_cast<float>(columns) * cellSize.x +
               static_cast<float>(std::max(columns - 1, 0)) * spacing.x;
    }
    const auto rect = dynamic_cast<const RectTransform*>(transform());
    // The row count follows from the rect's current width, so widths must be settled before this
    // is asked.
    const float width = rect ? rect->size().x : 0;
    const int rows = GridShape(count, width).second;
    return padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
           static_cast<float>(std::max(rows - 1, 0)) * spacing.y;
}

// Each call works out the whole grid but writes only one axis of the children, whose sizes are set
// to cellSize.
void GridLayoutGroup::ArrangeChildren(Axis axis, Vector2 ownSize) {
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    auto [columns, rows] = GridShape(count, ownSize.x);
    if (startAxis == GridAxis::Vertical && constraint == GridConstraint::Flexible) {
        // Filling columns first: as many rows as the height allows.
        const float inner = ownSize.y - padding.top - padding.bottom;
        const float step = cellSize.y + spacing.y;
        rows = std::clamp(step > 0 ? static_cast<int>(std::floor((inner + spacing.y + 0.001f) / step)) : 1, 1,
                          count);
        columns = (count + rows - 1) / rows;
    }
    const float blockWidth =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float blockHeight =
        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    // Spare room may be negative when the block is larger than the rect; alignment then spreads
    // the overflow in the same proportions.
    const float spareX = ownSize.x - padding.left - padding.right - blockWidth;
    const float spareY = ownSize.y - padding.top - padding.bottom - blockHeight;
    const float startX = padding.left + spareX * AlignmentFraction(Axis::Horizontal);
    const float startY = padding.top + spareY * AlignmentFraction(Axis::Vertical);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With 3 columns filled by rows, child 4 lands in column 1, row 1. Filled by columns, the
        // roles of division and remainder swap.
        int column = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        // Mirroring the index changes the corner filling starts from, while the block itself stays
        // where the alignment put it.
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        if (axis == Axis::Horizontal) {
            PlaceChild(*children[static_cast<std::size_t>(i)], axis,
                       startX + static_cast<float>(column) * (cellSize.x + spacing.x), cellSize.x);
        } else {
            PlaceChild(*children[static_cast<std::size_t>(i)], axis,
                       startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
        }
    }
}

void RunLayout(RectTransform& root) {
    // LayoutAxis tests only the children for activity, so the root is checked here, through its
    // ancestors too.
    if (!root.gameObject()->activeInHierarchy()) return;
    LayoutAxis(root, {}, Axis::Horizontal, true);
    LayoutAxis(root, {}, Axis::Vertical, true);
}

}  // namespace engine
