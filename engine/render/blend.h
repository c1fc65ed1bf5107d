#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// Blends `src` unscaled onto `dst` with its top left at (x, y), only within `clip`, its colour
// multiplied by (r, g, b) and its alpha by `a`; both surfaces ARGB8888. The pixels are exactly
// those SDL's blit of a surface with that colour and alpha modulation and blending gives
// (its generic blitter, which takes a division by 255 for each product), at a fraction of the
// cost. With no modulation at all SDL takes another blitter, with other rounding: use SDL's.
void BlendModulated(const SDL_Surface& src, SDL_Surface& dst, int x, int y, const SDL_Rect& clip,
                    std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

}  // namespace engine
