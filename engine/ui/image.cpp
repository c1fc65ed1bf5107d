/*
 * Turns an image component into draw commands for its screen rect. Emit works out the tint and
 * then takes one of three ways: a plain coloured rectangle without a sprite, nine patches through
 * EmitSliced for a sprite with a border, or a single sprite quad that may be fitted and cut to a
 * fill amount. Commands are appended to the draw list, and an image with nothing visible adds
 * none.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // With both anchors at one point, sizeDelta is the full size instead of an addition to the
    // space between them.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

float Image::PreferredSize(Axis axis) const {
    if (!sprite) return 0;
    return static_cast<float>(axis == Axis::Horizontal ? sprite->width() : sprite->height());
}

void Image::DumpState(Json& out) const {
    Graphic::DumpState(out);
    out["sprite"] = sprite ? Json(sprite->resourcePath()) : Json(nullptr);
}

void Image::Emit(const GraphicDrawContext& context, DrawList& out) const {
    const Color c = FinalColor(context.alpha);
    if (c.a <= 0) return;
    Rect dst = context.screenRect;
    if (!sprite) {
        if (imageType == ImageType::Filled) {
            const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
            if (fillMethod == FillMethod::Horizontal) {
                // Filling from the right moves the left edge: a rect at x 0 and 200 wide with
                // amount 0.25 becomes x 150, width 50.
                if (fillOrigin == 1) dst.x += dst.width * (1 - amount);
                dst.width *= amount;
            } else {
                // Screen y grows downwards, so filling from the bottom is the case that moves the
                // start.
                if (fillOrigin == 0) dst.y += dst.height * (1 - amount);
                dst.height *= amount;
            }
        }
        if (dst.width > 0 && dst.height > 0)
            out.commands.push_back(Command(DrawCommand::Kind::Fill, context, dst, c));
        return;
    }
    // A sliced image whose sprite has no border goes on below and is stretched as one quad.
    if (imageType == ImageType::Sliced && !sprite->border().empty()) {
        EmitSliced(context, c, out);
        return;
    }
    Rect src{0, 0, static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
    if (preserveAspect && src.width > 0 && src.height > 0 && dst.width > 0 && dst.height > 0) {
        const float spriteAspect = src.width / src.height;
        // A sprite of 100 by 50 in a rect of 200 by 200 has aspect 2 against 1, so the width
        // stays, the height becomes 100 and y moves down by 50 to centre it.
        if (dst.width / dst.height > spriteAspect) {
            const float w = dst.height * spriteAspect;
            dst.x += (dst.width - w) / 2;
            dst.width = w;
        } else {
            const float h = dst.width / spriteAspect;
            dst.y += (dst.height - h) / 2;
            dst.height = h;
        }
    }
    // Runs after the fitting, so the amount is a fraction of the fitted picture. Source and
    // destination are cut by the same share, which hides part of the sprite instead of squeezing
    // it.
    if (imageType == ImageType::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (fillMethod == FillMethod::Horizontal) {
            const float cut = 1 - amount;
            if (fillOrigin == 1) {
                src.x += src.width * cut;
                dst.x += dst.width * cut;
            }
            src.width *= amount;
            dst.width *= amount;
        } else {
            const float cut = 1 - amount;
            if (fillOrigin == 0) {  // from the bottom: the top part is cut away
                src.y += src.height * cut;
                dst.y += dst.height * cut;
            }
            src.height *= amount;
            dst.height *= amount;
        }
    }
    if (dst.width <= 0 || dst.height <= 0) return;
    DrawCommand cmd = Command(DrawCommand::Kind::Sprite, context, dst, c);
    cmd.sprite = sprite;
    cmd.src = src;
    out.commands.push_back(std::move(cmd));
}

void Image::EmitSliced(const GraphicDrawContext& context, Color c, DrawList& out) const {
    const Rect dst = context.screenRect;
    const SpriteBorder& b = sprite->border();
    const float sw = static_cast<float>(sprite->width());
    const float sh = static_cast<float>(sprite->height());
    // Border sizes on screen: sprite pixels are canvas units, scaled like the rect.
    const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // A border of 10 sprite pixels with scale 3 and multiplier 2 is 15 pixels on screen.
    const float sx = context.geometry.scale.x / multiplier;
    const float sy = context.geometry.scale.y / multiplier;
    float left = b.left * sx, right = b.right * sx, top = b.top * sy, bottom = b.bottom * sy;
    // A rect smaller than its borders shrinks them in proportion.
    if (left + right > dst.width && left + right > 0) {
        // Two borders of 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle.
        const float k = dst.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > dst.height && top + bottom > 0) {
        const float k = dst.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Four edges per axis bound three bands, and patch (row, col) spans edge col to col + 1 and
    // row to row + 1 in both source and destination.
    const float srcX[4] = {0, b.left, sw - b.right, sw};
    const float srcY[4] = {0, b.top, sh - b.bottom, sh};
    const float dstX[4] = {dst.x, dst.x + left, dst.x + dst.width - right, dst.x + dst.width};
    const float dstY[4] = {dst.y, dst.y + top, dst.y + dst.height - bottom, dst.y + dst.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect s{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            const Rect d{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // Drops empty patches, such as the left column of a sprite without a left border or a
            // middle squeezed to nothing.
            if (s.width <= 0 || s.height <= 0 || d.width <= 0 || d.height <= 0) continue;
            DrawCommand cmd = Command(DrawCommand::Kind::Sprite, context, d, c);
            cmd.sprite = sprite;
            cmd.src = s;
            out.commands.push_back(std::move(cmd));
        }
    }
}

}  // namespace engine
