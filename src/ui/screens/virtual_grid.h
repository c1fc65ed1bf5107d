#pragma once

#include <functional>

#include "engine/assets/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/action_button.h"

// A long list shown in a scrolled grid through a window of tiles: only the rows in view, and
// one more on each side, exist as objects; scrolling gives the same tiles the entries that
// come into view. The grid's top and bottom padding stand for the rows that have no tiles, so
// the content is as tall as the whole list and scrolls as it would with every tile there.
class VirtualGrid {
  public:
    // Fills `item` with entry `index`.
    using Bind = std::function<void(ActionButton& item, int index)>;

    // `container`: the grid's object (a GridLayoutGroup with a fixed column count, inside a
    // scroll view whose viewport is its parent).
    VirtualGrid(engine::RectTransform* container, const engine::Template* prototype);

    // Shows `count` entries from the first row on.
    void Show(int count, Bind bind);
    // Binds again when scrolling moved the first row in view (call each frame).
    void Follow();
    // Stops following; the padding is as authored again.
    void Clear();

    int count() const { return count_; }
    int firstIndex() const { return first_ * columns_; }
    int tiles() const { return tiles_; }

  private:
    void Place(int firstRow, bool force);
    float RowPitch() const;

    engine::RectTransform* container_;
    const engine::Template* prototype_;
    engine::GridLayoutGroup* grid_ = nullptr;
    engine::RectOffset basePadding_;
    Bind bind_;
    int count_ = 0;
    int columns_ = 1;
    int first_ = -1;
    int windowRows_ = 0;
    int tiles_ = 0;
};
