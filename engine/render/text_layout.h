#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_library.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

// What to lay out. Sizes are in output pixels.
struct TextLayoutRequest {
    std::string text;
    bool rich = false;  // understand <b>, <i>, <color=...>
    int pixelSize = 14;
    bool bold = false;
    bool italic = false;
    float wrapWidth = 0;  // 0 or less: no wrapping
    float boxWidth = 0;   // lines are aligned within this width
    HorizontalAlign align = HorizontalAlign::Left;
    float lineSpacing = 1;

    friend bool operator==(const TextLayoutRequest&, const TextLayoutRequest&) = default;
};

// A stretch of one line drawn with one font and style; its texture is rendered once and cached.
struct TextPiece {
    std::string text;
    FontFace face = FontFace::Regular;
    bool italic = false;
    int pixelSize = 0;                          // font size; for emoji the height the glyphs are scaled to
    float x = 0, y = 0, width = 0, height = 0;  // pixels from the top left of the text box
    int line = 0;
    bool hasColor = false;  // a rich-text colour replaces the label's colour
    Color color;

    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    std::vector<float> lineWidths;
    float width = 0;   // the widest line
    float height = 0;  // from the first line's top to the last line's bottom
    float lineHeight = 0;
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Wraps at spaces (a word wider than the line breaks between letters), honours "\n", sends
// emoji to the emoji font and everything else to DejaVu Sans. Without fonts every size is 0.
TextLayout LayoutText(const TextLayoutRequest& request);

// True for code points drawn from the emoji font (pictographs, and symbols that the text font
// lacks); joiners and variation selectors stay with the emoji they belong to.
bool IsEmojiCodepoint(char32_t cp);

}  // namespace engine
