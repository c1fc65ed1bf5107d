#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_library.h"

namespace engine {

class Sprite;

// Pixel rectangle for clipping (integers, origin top left).
struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// One thing to draw, in screen pixels with the origin at the top left. Colours are final:
// tint, canvas-group alpha and transitions are already multiplied in.
struct DrawCommand {
    enum class Kind { Fill, Sprite, Text };
    Kind kind = Kind::Fill;
    Rect dst;
    Color color;
    bool clipped = false;
    ClipRect clip;
    // Sprite: the part of the sprite to draw, in sprite pixels (y down).
    std::shared_ptr<Sprite> sprite;
    Rect src;
    // Text: one piece of a laid-out label, rendered with the font face at its pixel size and
    // drawn into dst (scaled when dst differs from the rendered size).
    std::string text;
    FontFace face = FontFace::Regular;
    bool italic = false;
    int pixelSize = 0;

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// A frame's worth of commands, back to front. Two frames with equal lists look the same,
// which is how a window knows it may skip drawing.
struct DrawList {
    std::vector<DrawCommand> commands;
    int width = 0;
    int height = 0;
    Color clear{0, 0, 0, 1};

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace engine
