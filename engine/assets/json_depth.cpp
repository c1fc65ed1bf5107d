/*
 * Scans the text once, tracking bracket depth and string state without parsing or recursion.
 */
#include "engine/assets/json_depth.h"

#include <cstddef>

namespace engine {

std::optional<JsonTextPosition> FindNestingBeyond(std::string_view text, int maxDepth) {
    int depth = 0;
    int line = 1;
    std::size_t lineStart = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (inString) {
            // An escape skips the next character, so the quote in "a\"[" does not end the string
            // and the bracket stays uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return JsonTextPosition{line, static_cast<int>(i - lineStart + 1)};
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace engine
