#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A stretch of text in one style.
struct TextSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the label's own colour

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Splits marked-up text into styled spans. Understands <b>, <i>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=NAME> (red, green, blue, white, black, yellow, orange, grey) and
// their closing tags, nested. Anything else, including a malformed or unknown tag, stays in
// the text as written; a closing tag without its opening one is dropped.
std::vector<TextSpan> ParseRichText(std::string_view text, bool bold = false, bool italic = false);

// "#RRGGBB" / "#RRGGBBAA" / a colour name.
std::optional<Color> ParseColorName(std::string_view text);

}  // namespace engine
