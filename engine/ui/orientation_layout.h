#pragma once

#include "engine/ui/layout.h"

namespace engine {

// Lays its children out as a column while its rect is narrower than rowFromWidth units and
// as a row from that width on, so one template serves a portrait and a landscape window.
// Each child is as tall as its preferred height (a LayoutElement, else its current height).
// As a column, children take the whole inner width, the first sits at the top, the last at
// the bottom and the spare height goes evenly between them (children taller than the room
// overlap). As a row, the inner width is cut into equal cells `spacing` apart; a child is as
// wide as its cell (at most its preferred width, when it has one) and sits centred in it,
// vertically placed by childAlignment.
class OrientationLayoutGroup : public LayoutGroup {
    REFLECT_DERIVED(OrientationLayoutGroup, LayoutGroup, rowFromWidth, spacing)
  public:
    float rowFromWidth = 2160;
    float spacing = 0;

    // Whether a rect `width` units wide lays its children out as a row.
    bool IsRow(float width) const { return width >= rowFromWidth; }

    void ArrangeChildren(Axis axis, Vector2 ownSize) override;
    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;
};

}  // namespace engine
