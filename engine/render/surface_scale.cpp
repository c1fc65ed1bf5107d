/*
 * Shrinks or stretches surfaces on the CPU, working on 32-bit ARGB8888 pixels. Halving averages
 * pixels in its own loop and converts other formats first, while stretching hands the work to SDL
 * and refuses other formats. Both leave the caller's surface to the caller, and free what they
 * allocated themselves before returning null.
 */
#include "engine/render/surface_scale.h"

#include <SDL2/SDL.h>

#include <algorithm>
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
    // Rounding up keeps an odd edge: 5 becomes 3, and 1 stays 1, so repeated halving never reaches
    // 0.
    const int w = (src->w + 1) / 2, h = (src->h + 1) / 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    const int lastX = src->w - 1, lastY = src->h - 1;
    for (int y = 0; y < h; ++y) {
        // An odd last row or column is paired with itself.
        const auto* above = static_cast<const std::uint32_t*>(src->pixels) + 2 * y * (src->pitch / 4);
        const auto* below =
            static_cast<const std::uint32_t*>(src->pixels) + std::min(2 * y + 1, lastY) * (src->pitch / 4);
        auto* row = static_cast<std::uint32_t*>(out->pixels) + y * (out->pitch / 4);
        for (int x = 0; x < w; ++x) {
            const int left = 2 * x, right = std::min(2 * x + 1, lastX);
            const std::uint32_t quad[4] = {above[left], above[right], below[left], below[right]};
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (const std::uint32_t p : quad) {
                const std::uint32_t pa = p >> 24;
                a += pa;
                r += ((p >> 16) & 0xFF) * pa;
                g += ((p >> 8) & 0xFF) * pa;
                b += (p & 0xFF) * pa;
            }
            // Four clear pixels have no colour to average, and the divisions below would be by
            // zero.
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            // Colours weighted by alpha so transparent neighbours do not darken the edges.
            const std::uint32_t outA = (a + 2) / 4;
            // Adding a / 2 rounds to nearest. One opaque red pixel among three clear ones gives a
            // = 255 and r = 65025, so alpha is 64 and red stays 255.
            row[x] = (outA << 24) | (((r + a / 2) / a) << 16) | (((g + a / 2) / a) << 8) | ((b + a / 2) / a);
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(src);
    // Null when no conversion was needed, which SDL ignores, so the caller's source is never freed
    // here.
    SDL_FreeSurface(converted);
    return out;
}

SDL_Surface* StretchSurface(SDL_Surface* source, int width, int height) {
    if (source->format->format != SDL_PIXELFORMAT_ARGB8888 || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_Rect whole{0, 0, width, height};
    // Equal sizes need no filtering, so rows are copied using each surface's own pitch. Both calls
    // return 0 on success.
    const int failed =
        source->w == width && source->h == height
            ? SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, source->pixels, source->pitch,
                                SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch)
            : SDL_SoftStretchLinear(source, nullptr, out, &whole);
    if (failed != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace engine
