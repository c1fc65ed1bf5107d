/*
 * Lays out a string at the canvas's pixel scale and emits one draw command for each visible piece.
 * Drawing and measuring both build a layout request and look it up in a small cache, so text is
 * laid out again only when something in the request differs. With best fit on, a font size is
 * searched for first and remembered separately. The caches are mutable and filled from const
 * methods, so even const calls change shared state.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// Relies on the enum listing three columns per row: MiddleRight is 5, so 5 % 3 = 2 is right and 5
// / 3 = 1 is middle. Reordering TextAnchor breaks both helpers.
HorizontalAlign AlignOf(TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 1:
            return HorizontalAlign::Center;
        case 2:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Left;
    }
}

// 0 top, 1 middle, 2 bottom
int VerticalOf(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

float CanvasScaleOf(const Component& c) {
    // The search starts at the component's own object and skips disabled canvases; without an
    // enabled one the scale is 1.
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        if (const Canvas* canvas = PartsOf(t->gameObject()).canvas; canvas && canvas->enabled()) {
            return canvas->scaleFactor();
        }
    }
    return 1;
}
}  // namespace

Text::Text() {
    color = {0.196f, 0.196f, 0.196f, 1};
}

TextLayoutRequest Text::Request(float canvasScale, float width, int size, bool wrap) const {
    TextLayoutRequest r;
    r.text = text;
    r.rich = richText;
    r.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * canvasScale)));
    r.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    r.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    // Zero stands for no wrapping, so a wrapped rect of zero width is raised to one pixel to stay
    // distinct from it.
    r.wrapWidth = wrap ? std::max(width * canvasScale, 1.0f) : 0;
    r.boxWidth = width * canvasScale;
    r.align = AlignOf(alignment);
    r.lineSpacing = lineSpacing;
    return r;
}

const TextLayout& Text::Cached(const TextLayoutRequest& request) const {
    for (CacheEntry& entry : cache_) {
        if (entry.valid && entry.request == request) return entry.layout;
    }
    // Slots are refilled in turn, so a returned reference holds only until a later miss overwrites
    // its slot.
    CacheEntry& slot = cache_[nextSlot_];
    nextSlot_ = 1 - nextSlot_;
    slot.request = request;
    slot.layout = LayoutText(request);
    slot.valid = true;
    return slot.layout;
}

int Text::EffectiveFontSize(float canvasScale, Vector2 size) const {
    if (!bestFit) return fontSize;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    TextLayoutRequest probe = Request(canvasScale, size.x, 0, wrap);
    // With the size blanked, the probe is a key for everything else that affects the fit. The
    // height is compared separately because the request does not carry it.
    probe.pixelSize = 0;
    if (fit_.valid && fit_.probe == probe && fit_.height == size.y) return fit_.size;
    // The largest size whose layout fits the rect; text only grows with its size.
    const float maxWidth = size.x * canvasScale + 0.5f;
    const float maxHeight = size.y * canvasScale + 0.5f;
    // Binary search over whole sizes: from 10 to 40 it tries 25, then 33 if that fits or 17 if
    // not. best starts at the smallest size, which is used even when nothing fits.
    int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(minSize, maxSize), best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const TextLayout layout = LayoutText(Request(canvasScale, size.x, mid, wrap));
        if (layout.width <= maxWidth && layout.height <= maxHeight) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fit_ = {probe, size.y, best, true};
    return best;
}

const TextLayout& Text::Layout(float canvasScale, Vector2 size) const {
    const int chosen = EffectiveFontSize(canvasScale, size);
    return Cached(Request(canvasScale, size.x, chosen, horizontalOverflow == HorizontalWrapMode::Wrap));
}

float Text::PreferredSize(Axis axis) const {
    const float scale = CanvasScaleOf(*this);
    const RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->size() : Vector2{};
    if (axis == Axis::Horizontal) {
        // Measured in pixels, then divided by the scale to return canvas units. fontSize is used
        // here even when bestFit is on.
        return Cached(Request(scale, size.x, fontSize, false)).width / scale;
    }
    return Cached(Request(scale, size.x, fontSize, horizontalOverflow == HorizontalWrapMode::Wrap)).height /
           scale;
}

void Text::Emit(const GraphicDrawContext& context, DrawList& out) const {
    if (text.empty()) return;
    const Color base = FinalColor(context.alpha);
    if (base.a <= 0) return;
    const TextLayout& layout = Layout(context.canvasScale, context.geometry.size);
    // The layout is made at the canvas scale; local scales (a pulsing button) stretch it.
    const float kx = context.canvasScale > 0 ? context.geometry.scale.x / context.canvasScale : 1;
    // Example: a canvas scale of 2 and a screen scale of 3 stretch the finished layout by 1.5.
    const float ky = context.canvasScale > 0 ? context.geometry.scale.y / context.canvasScale : 1;
    const float boxHeight = context.geometry.size.y * context.canvasScale;
    // Lines below the rect are dropped, but never the first one.
    const float fontHeight = layout.height - static_cast<float>(layout.lineCount() - 1) * layout.lineHeight;
    int lines = layout.lineCount();
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Example: with line height 20 and font height 18, three lines need 58 pixels; a box of 45
        // keeps two, which need 38. The extra pixel absorbs rounding.
        while (lines > 1 && static_cast<float>(lines - 1) * layout.lineHeight + fontHeight > boxHeight + 1)
            --lines;
    }
    // Vertical alignment uses only the lines that are kept, so dropped lines do not shift the
    // rest.
    const float shownHeight = static_cast<float>(lines - 1) * layout.lineHeight + fontHeight;
    float top = 0;
    if (VerticalOf(alignment) == 1) top = (boxHeight - shownHeight) / 2;
    if (VerticalOf(alignment) == 2) top = boxHeight - shownHeight;
    // Whole pixels in layout space; the value is negative when centred or bottom-aligned text is
    // taller than its box.
    top = std::round(top);
    const Rect& box = context.screenRect;
    for (const TextPiece& piece : layout.pieces) {
        if (piece.line >= lines || piece.text.empty()) continue;
        Color c = base;
        if (piece.face == FontFace::Emoji) {
            c = {1, 1, 1, base.a};  // colour emoji keep their own colours
        } else if (piece.hasColor) {
            const Color t = transitionColor();
            // The tag's colour replaces the label's, its alpha included; fades still apply.
            const float fade = color.a > 0 ? base.a / color.a : 0;
            // Example: a label alpha of 0.5 that ends up as 0.25 gives a fade of 0.5, which then
            // scales the tag's own alpha. The state tint still multiplies the tag's colour.
            c = {piece.color.r * t.r, piece.color.g * t.g, piece.color.b * t.b, piece.color.a * fade};
        }
        const Rect dst{box.x + piece.x * kx, box.y + (top + piece.y) * ky, piece.width * kx,
                       piece.height * ky};
        DrawCommand cmd = Command(DrawCommand::Kind::Text, context, dst, c);
        cmd.text = piece.text;
        cmd.face = piece.face;
        cmd.italic = piece.italic;
        // Stays at the layout's size; any local stretch is carried by the destination rect.
        cmd.pixelSize = piece.pixelSize;
        out.commands.push_back(std::move(cmd));
    }
}

}  // namespace engine
