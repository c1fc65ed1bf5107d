#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Where a JSON text first opens a bracket more than `maxDepth` levels deep (brackets inside
// strings do not count), as a 1-based line and column; nothing when it never does. Readers of
// outside text refuse such text before parsing it, since parsing, copying and freeing it recurse
// once per level.
struct JsonTextPosition {
    int line = 1;
    int column = 1;
};
std::optional<JsonTextPosition> FindNestingBeyond(std::string_view text, int maxDepth);

}  // namespace engine
