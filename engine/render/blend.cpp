#include "engine/render/blend.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

namespace {
// a * b / 255 for 8-bit values, exactly, without a division; in 16 bits (no product reaches
// 65536), which lets the compiler do eight at a time.
inline std::uint16_t Product(std::uint16_t a, std::uint16_t b) {
    auto p = static_cast<std::uint16_t>(a * b + 1);
    p = static_cast<std::uint16_t>(p + (p >> 8));
    return static_cast<std::uint16_t>(p >> 8);
}

}  // namespace

// Built twice: for processors with AVX2 the compiler blends sixteen pixels' channels at a time
// rather than eight, and the loader picks the build the processor can run.
__attribute__((target_clones("avx2", "default"))) void BlendModulated(const SDL_Surface& src,
                                                                      SDL_Surface& dst, int x, int y,
                                                                      const SDL_Rect& clip, std::uint8_t r,
                                                                      std::uint8_t g, std::uint8_t b,
                                                                      std::uint8_t a) {
    const int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + src.w, clip.x + clip.w, dst.w}),
              y1 = std::min({y + src.h, clip.y + clip.h, dst.h});
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const auto* __restrict in =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src.pixels) +
                                                   static_cast<std::size_t>(row - y) * src.pitch) +
            (x0 - x);
        auto* __restrict out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst.pixels) +
                                                                static_cast<std::size_t>(row) * dst.pitch) +
                               x0;
        // The steps and their order are SDL's: tint, fade, weigh the colour by alpha, then add
        // what shows through. A product with 255 changes nothing, so the steps SDL skips need
        // no branch here, and the loop has none.
        for (int i = 0, n = x1 - x0; i < n; ++i) {
            const std::uint32_t s = in[i], d = out[i];
            const std::uint16_t sa = Product(s >> 24, a), keep = 255 - sa;
            const std::uint32_t sr = Product(Product((s >> 16) & 0xFF, r), sa);
            const std::uint32_t sg = Product(Product((s >> 8) & 0xFF, g), sa);
            const std::uint32_t sb = Product(Product(s & 0xFF, b), sa);
            const std::uint32_t da = sa + Product(keep, d >> 24), dr = sr + Product(keep, (d >> 16) & 0xFF),
                                dg = sg + Product(keep, (d >> 8) & 0xFF), db = sb + Product(keep, d & 0xFF);
            out[i] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

}  // namespace engine
