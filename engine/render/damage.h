#pragma once

#include <optional>

#include "engine/render/draw_list.h"

namespace engine {

// The part of the screen where two frames' draw lists differ: the bounding box of every
// command that changed, as drawn before and after (its rect in whole pixels, within its clip,
// two pixels wider for filtering and for text drawn at its rendered size). Where commands were added or went,
// the run of commands between the lists' common start and common end counts, in both. An empty rect when
// nothing differs; null when the whole frame must be drawn (another size or clear colour).
std::optional<ClipRect> ChangedRegion(const DrawList& before, const DrawList& after);

}  // namespace engine
