/*
 * Turns the scroll position into a first row and binds a limited run of tiles to the entries from
 * there on. Show sets the list and forces a binding, Follow repeats the calculation as the content
 * scrolls, and both end in Place, which does the layout. The authored padding is kept aside
 * because Place overwrites the grid's own.
 */
#include "ui/screens/virtual_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "ui/screens/list_items.h"

namespace {
constexpr int kSpareRows = 1;  // on each side of the rows in view
}  // namespace

VirtualGrid::VirtualGrid(engine::RectTransform* container, const engine::Template* prototype)
    : container_(container), prototype_(prototype) {
    grid_ = container_ ? container_->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    if (grid_) {
        basePadding_ = grid_->padding;
    }
}

float VirtualGrid::RowPitch() const {
    return grid_ ? grid_->cellSize.y + grid_->spacing.y : 1.0f;
}

void VirtualGrid::Show(int count, Bind bind) {
    count_ = std::max(0, count);
    bind_ = std::move(bind);
    if (!container_ || !prototype_ || !grid_) return;
    container_->anchoredPosition.y = 0;
    // Forced, since the new list may give the same window as the old one and still needs binding.
    Place(0, true);
}

void VirtualGrid::Follow() {
    if (!container_ || !grid_ || !bind_) return;
    const float scrolled = container_->anchoredPosition.y - basePadding_.top;
    Place(static_cast<int>(std::floor(scrolled / RowPitch())) - kSpareRows, false);
}

void VirtualGrid::Clear() {
    bind_ = {};
    count_ = 0;
    first_ = -1;
    if (grid_) grid_->padding = basePadding_;
}

// With 100 entries in 4 columns, a pitch of 50 and a viewport 300 high, there are 25 rows and a
// window of 6 + 1 + 2 = 9. Scrolled by 500 with no authored padding, Follow asks for row 10 - 1 =
// 9: tiles show entries 36 to 71, and the padding is 450 above and 7 * 50 = 350 below.
void VirtualGrid::Place(int firstRow, bool force) {
    // A flexible grid fits as many columns as its width allows, and the width follows the window.
    const int columns = std::max(1, grid_->GridShape(std::max(count_, 1), container_->rect().width).first);
    if (columns != columns_) {
        columns_ = columns;
        force = true;
    }
    const int rows = (count_ + columns_ - 1) / columns_;
    const auto* viewport = dynamic_cast<const engine::RectTransform*>(container_->parent());
    const float viewHeight = viewport ? viewport->rect().height : 0;
    // The extra 1 covers a scroll position in mid-row, where a partial row shows at both edges.
    const int rowsInView = static_cast<int>(std::ceil(viewHeight / RowPitch())) + 1 + 2 * kSpareRows;
    const int windowRows = std::min(rows, std::max(rowsInView, 1));
    firstRow = std::clamp(firstRow, 0, std::max(0, rows - windowRows));
    // The viewport has its size only after the first layout, so the window may grow then.
    if (!force && firstRow == first_ && windowRows == windowRows_) return;
    first_ = firstRow;
    windowRows_ = windowRows;

    const int firstIndex = firstRow * columns_;
    // The last row may be short, so the tiles are capped by the entries left.
    tiles_ = std::min(count_ - firstIndex, windowRows * columns_);
    for (int i = 0; i < tiles_; ++i) {
        ActionButton* item = ListItemAt(container_, *prototype_, i);
        if (!item) continue;
        item->gameObject()->SetActive(true);
        bind_(*item, firstIndex + i);
    }
    // Surplus tiles are hidden, not destroyed, and serve again when the window grows.
    for (int rest = std::max(tiles_, 0); rest < container_->childCount(); ++rest)
        container_->GetChild(rest)->gameObject()->SetActive(false);

    const int rowsAfter = rows - firstRow - windowRows;
    grid_->padding.top = basePadding_.top + static_cast<float>(firstRow) * RowPitch();
    grid_->padding.bottom = basePadding_.bottom + static_cast<float>(std::max(0, rowsAfter)) * RowPitch();
}
