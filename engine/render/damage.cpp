/*
 * Turns draw commands into whole-pixel rects, so that a frame can be redrawn in part. A command's
 * Footprint is the common unit: ChangedRegion grows one box over the footprints that differ
 * between two lists, while TouchedAreas gathers chosen commands' footprints into separate rects,
 * using Overlap to find those that meet and Grow to join them. PartsNotOfColour works from
 * finished pixels instead. A width or height of zero or less means an empty rect throughout, and
 * nothing is kept between calls.
 */
#include "engine/render/damage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How far beyond its rect a command may touch pixels: a scaled image is filtered a pixel
// beyond, and text drawn at its rendered size may stand up to 1.5 px past its laid-out rect.
constexpr int kBleed = 2;

}  // namespace

ClipRect Footprint(const DrawCommand& c, int width, int height) {
    // Floor and ceil round outwards, where a plain cast would pull -0.5 in to 0. With x 10.3 and
    // width 5.4 the span is 10 to 16, and 8 to 18 with the bleed.
    const int x0 = static_cast<int>(std::floor(c.dst.x)) - kBleed;
    const int y0 = static_cast<int>(std::floor(c.dst.y)) - kBleed;
    const int x1 = static_cast<int>(std::ceil(c.dst.x + c.dst.width)) + kBleed;
    const int y1 = static_cast<int>(std::ceil(c.dst.y + c.dst.height)) + kBleed;
    int left = std::max(x0, 0), top = std::max(y0, 0), right = std::min(x1, width),
        bottom = std::min(y1, height);
    // The clip is applied after the bleed, so the margin cannot reach outside it.
    if (c.clipped) {
        left = std::max(left, c.clip.x);
        top = std::max(top, c.clip.y);
        right = std::min(right, c.clip.x + c.clip.width);
        bottom = std::min(bottom, c.clip.y + c.clip.height);
    }
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

bool Overlap(const ClipRect& a, const ClipRect& b) {
    // Right and bottom edges are exclusive: a rect ending at x 10 does not meet one starting
    // there.
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width &&
           b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

namespace {

void Grow(ClipRect& box, const ClipRect& r) {
    // An empty rect at (0, 0) would otherwise drag the box to the corner of the screen; for the
    // same reason an empty box takes the first rect as it is.
    if (r.width <= 0 || r.height <= 0) return;
    if (box.width <= 0 || box.height <= 0) {
        box = r;
        return;
    }
    // The far edges are taken before box.x and box.y move, since they are derived from the old
    // corner.
    const int right = std::max(box.x + box.width, r.x + r.width);
    const int bottom = std::max(box.y + box.height, r.y + r.height);
    box.x = std::min(box.x, r.x);
    box.y = std::min(box.y, r.y);
    box.width = right - box.x;
    box.height = bottom - box.y;
}

long long Area(const ClipRect& r) {
    return static_cast<long long>(r.width) * r.height;
}

}  // namespace

std::vector<ClipRect> TouchedAreas(const DrawList& list, const std::vector<std::size_t>& commands,
                                   std::size_t maxRects) {
    std::vector<ClipRect> rects;
    for (const std::size_t i : commands) {
        if (i >= list.commands.size()) continue;
        ClipRect r = Footprint(list.commands[i], list.width, list.height);
        if (r.width <= 0 || r.height <= 0) continue;
        // A limit of 0 counts as 1, so there is a rect to join with here.
        if (rects.size() >= std::max<std::size_t>(maxRects, 1)) {
            // Joined with the rect whose box grows least; it may now meet others.
            std::size_t best = 0;
            // Growth cannot be negative, so -1 marks that no rect has been tried. For 10x10 rects
            // at x 0 and x 20 the joined box is 30x10 and the growth 200. A tie keeps the earlier
            // rect.
            long long bestGrowth = -1;
            for (std::size_t k = 0; k < rects.size(); ++k) {
                ClipRect joined = rects[k];
                Grow(joined, r);
                const long long growth = Area(joined) - Area(rects[k]);
                if (bestGrowth < 0 || growth < bestGrowth) bestGrowth = growth, best = k;
            }
            // The chosen rect moves into r and leaves the list, making room for the push below.
            Grow(r, rects[best]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best));
        }
        // Every rect it meets joins it, until it meets none.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t k = 0; k < rects.size(); ++k) {
                if (!Overlap(rects[k], r)) continue;
                Grow(r, rects[k]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
                joined = true;
                // The scan starts over, as the larger r may now meet rects already passed. Each
                // join removes one, so this ends.
                break;
            }
        }
        // r meets none of the others by now, which keeps the list free of overlaps.
        rects.push_back(r);
    }
    return rects;
}

std::vector<ClipRect> PartsNotOfColour(const std::uint32_t* pixels, int pitch, const ClipRect& rect,
                                       std::uint32_t colour, int tile) {
    std::vector<ClipRect> parts;
    if (!pixels || rect.width <= 0 || rect.height <= 0 || tile <= 0) return parts;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    // Coordinates here count from the rect's corner, where `pixels` points; rect.x and rect.y are
    // added only to the results.
    auto plain = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = x0; x < x0 + w; ++x) {
                if (row[x] != colour) return false;
            }
        }
        return true;
    };
    for (int ty = 0; ty < rect.height; ty += tile) {
        // The last row and column of squares are cut to fit: a height of 70 with tile 32 gives 32,
        // 32 and 6.
        const int h = std::min(tile, rect.height - ty);
        const std::size_t thisRow = parts.size();
        for (int tx = 0; tx < rect.width; tx += tile) {
            const int w = std::min(tile, rect.width - tx);
            if (plain(tx, ty, w, h)) continue;
            ClipRect square{rect.x + tx, rect.y + ty, w, h};
            // The index check keeps a run from joining a rect of an earlier row; a plain square
            // leaves a gap, so the edges differ.
            if (parts.size() > thisRow && parts.back().x + parts.back().width == square.x) {
                parts.back().width += w;
            } else {
                parts.push_back(square);
            }
        }
        // A run right under an earlier one with the same columns lengthens that one.
        for (std::size_t k = thisRow; k < parts.size();) {
            // Only parts before thisRow are searched, and erasing at k or later leaves that
            // boundary valid. Runs 64 wide at y 0 and y 32 become one 64x64 rect.
            auto above = std::find_if(
                parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(thisRow), [&](const ClipRect& a) {
                    return a.x == parts[k].x && a.width == parts[k].width && a.y + a.height == parts[k].y;
                });
            if (above == parts.begin() + static_cast<std::ptrdiff_t>(thisRow)) {
                ++k;
                continue;
            }
            above->height += parts[k].height;
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    return parts;
}

std::optional<ClipRect> ChangedRegion(const DrawList& before, const DrawList& after) {
    if (before.width != after.width || before.height != after.height || !(before.clear == after.clear)) {
        return std::nullopt;
    }
    ClipRect box;
    auto grow = [&](const DrawCommand& c) { Grow(box, Footprint(c, after.width, after.height)); };
    const std::size_t nb = before.commands.size(), na = after.commands.size();
    if (nb == na) {
        for (std::size_t i = 0; i < na; ++i) {
            if (before.commands[i] == after.commands[i]) continue;
            // The old place is needed to uncover what lay behind, the new one to show the command.
            grow(before.commands[i]);
            grow(after.commands[i]);
        }
        return box;
    }
    // Commands were added or went (a ripple appearing): the run between the common start
    // and the common end differs, in both lists.
    std::size_t head = 0;
    while (head < nb && head < na && before.commands[head] == after.commands[head]) ++head;
    std::size_t tail = 0;
    // The tail stops where the head ended, so no command counts in both. From A, B, C to A, X, B,
    // C the head is 1 and the tail 2: nothing is left of the old list, and X of the new.
    while (tail < nb - head && tail < na - head &&
           before.commands[nb - 1 - tail] == after.commands[na - 1 - tail])
        ++tail;
    for (std::size_t i = head; i < nb - tail; ++i) grow(before.commands[i]);
    for (std::size_t i = head; i < na - tail; ++i) grow(after.commands[i]);
    return box;
}

}  // namespace engine
