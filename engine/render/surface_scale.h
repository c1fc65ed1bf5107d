#pragma once

struct SDL_Surface;

namespace engine {

// A new ARGB8888 surface of half the size (rounded up), each pixel the alpha-weighted mean of
// the 2x2 pixels it covers. Repeated halving gives clean small versions of large images,
// which a single bilinear step would alias. The caller frees the result.
SDL_Surface* HalveSurface(SDL_Surface* source);

// A new ARGB8888 surface of width x height holding `source` (ARGB8888) stretched by SDL's
// linear filter: the pixels SDL's software renderer blends when it draws `source` at that size
// with linear scaling, so blitting the result unscaled draws the same. A copy when the size is
// the same. The caller frees the result; null on failure.
SDL_Surface* StretchSurface(SDL_Surface* source, int width, int height);

}  // namespace engine
