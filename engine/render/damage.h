#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// What a command can touch on a width x height screen: its rect in whole pixels, within its
// clip and the screen, two pixels wider for filtering and for text drawn at its rendered size.
// Empty when nothing.
ClipRect Footprint(const DrawCommand& c, int width, int height);
// Whether two rects share a pixel.
bool Overlap(const ClipRect& a, const ClipRect& b);

// The part of the screen where two frames' draw lists differ: the bounding box of every
// command that changed, as drawn before and after (its rect in whole pixels, within its clip,
// two pixels wider for filtering and for text drawn at its rendered size). Where commands were added or went,
// the run of commands between the lists' common start and common end counts, in both. An empty rect when
// nothing differs; null when the whole frame must be drawn (another size or clear colour).
std::optional<ClipRect> ChangedRegion(const DrawList& before, const DrawList& after);

// The parts of the list's screen that the given commands can touch (each Footprint), as at
// most `maxRects` rects that do not overlap: footprints that meet are joined into their
// bounding box, and past the limit a footprint joins the rect it grows least. Outside them
// those commands leave every pixel as it was.
std::vector<ClipRect> TouchedAreas(const DrawList& list, const std::vector<std::size_t>& commands,
                                   std::size_t maxRects = 8);

// The parts of `rect` where a picture's pixels (32-bit, `pitch` bytes a row, `pixels` holding
// the rect's first pixel) are not all `colour`, in `tile` x `tile` squares from the rect's
// corner: neighbouring squares of a row joined into one rect, then rows that span the same
// columns joined.
std::vector<ClipRect> PartsNotOfColour(const std::uint32_t* pixels, int pitch, const ClipRect& rect,
                                       std::uint32_t colour, int tile = 32);

}  // namespace engine
