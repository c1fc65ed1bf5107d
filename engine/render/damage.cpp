#include "engine/render/damage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How far beyond its rect a command may touch pixels: a scaled image is filtered a pixel
// beyond, and text drawn at its rendered size may stand up to 1.5 px past its laid-out rect.
constexpr int kBleed = 2;

// What a command can touch on screen; empty when nothing.
ClipRect Footprint(const DrawCommand& c, int width, int height) {
    const int x0 = static_cast<int>(std::floor(c.dst.x)) - kBleed;
    const int y0 = static_cast<int>(std::floor(c.dst.y)) - kBleed;
    const int x1 = static_cast<int>(std::ceil(c.dst.x + c.dst.width)) + kBleed;
    const int y1 = static_cast<int>(std::ceil(c.dst.y + c.dst.height)) + kBleed;
    int left = std::max(x0, 0), top = std::max(y0, 0), right = std::min(x1, width),
        bottom = std::min(y1, height);
    if (c.clipped) {
        left = std::max(left, c.clip.x);
        top = std::max(top, c.clip.y);
        right = std::min(right, c.clip.x + c.clip.width);
        bottom = std::min(bottom, c.clip.y + c.clip.height);
    }
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void Grow(ClipRect& box, const ClipRect& r) {
    if (r.width <= 0 || r.height <= 0) return;
    if (box.width <= 0 || box.height <= 0) {
        box = r;
        return;
    }
    const int right = std::max(box.x + box.width, r.x + r.width);
    const int bottom = std::max(box.y + box.height, r.y + r.height);
    box.x = std::min(box.x, r.x);
    box.y = std::min(box.y, r.y);
    box.width = right - box.x;
    box.height = bottom - box.y;
}

}  // namespace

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
    while (tail < nb - head && tail < na - head &&
           before.commands[nb - 1 - tail] == after.commands[na - 1 - tail])
        ++tail;
    for (std::size_t i = head; i < nb - tail; ++i) grow(before.commands[i]);
    for (std::size_t i = head; i < na - tail; ++i) grow(after.commands[i]);
    return box;
}

}  // namespace engine
