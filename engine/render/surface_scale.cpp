/*
 * Halves an image by averaging 2x2 blocks, working in ARGB8888 and converting the input to a
 * temporary copy when it has another format. The source is left unchanged, and each exit frees the
 * temporary.
 */
#include "engine/render/surface_scale.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace engine {

SDL_Surface* HalveSurface(SDL_Surface* source) {
    SDL_Surface* src = source;
    SDL_Surface* converted = nullptr;
    if (source->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) return nullptr;
        src = converted;
    }
    // Rounds up, so 5 becomes 3 and 1 stays 1.
    const int w = (src->w + 1) / 2, h = (src->h + 1) / 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    // With an odd size, the last block reaches one pixel past the edge; clamping repeats the edge
    // pixel there.
    auto pixel = [src](int x, int y) {
        x = x < src->w ? x : src->w - 1;
        y = y < src->h ? y : src->h - 1;
        return static_cast<const std::uint32_t*>(src->pixels)[y * (src->pitch / 4) + x];
    };
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint32_t*>(out->pixels) + y * (out->pitch / 4);
        for (int x = 0; x < w; ++x) {
            // The sums fit easily: at most 4 * 255 * 255 = 260100.
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint32_t p = pixel(2 * x + dx, 2 * y + dy);
                    const std::uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            }
            // Avoids dividing by zero when the whole block is transparent.
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            // Colours weighted by alpha so transparent neighbours do not darken the edges.
            const std::uint32_t outA = (a + 2) / 4;
            row[x] = (outA << 24) | (((r + a / 2) / a) << 16) | (((g + a / 2) / a) << 8) | ((b + a / 2) / a);
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(src);
    SDL_FreeSurface(converted);
    return out;
}

}  // namespace engine
