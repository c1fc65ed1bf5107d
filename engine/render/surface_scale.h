#pragma once

struct SDL_Surface;

namespace engine {

// A new ARGB8888 surface of half the size (rounded up), each pixel the alpha-weighted mean of
// the 2x2 pixels it covers. Repeated halving gives clean small versions of large images,
// which a single bilinear step would alias. The caller frees the result.
SDL_Surface* HalveSurface(SDL_Surface* source);

}  // namespace engine
