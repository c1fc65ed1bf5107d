#pragma once

#include <optional>

#include "engine/render/draw_list.h"

namespace engine {

// The part of the screen where two frames' draw lists differ: the bounding box of every
// command that changed, as drawn before and after (its rect in whole pixels, within its clip,
// a pixel wider for the filtering of scaled images). An empty rect when nothing differs.
// Null when the whole frame must be drawn: another size or clear colour, or a different
// number of commands (something was added or went, which moves the rest).
std::optional<ClipRect> ChangedRegion(const DrawList& before, const DrawList& after);

}  // namespace engine
