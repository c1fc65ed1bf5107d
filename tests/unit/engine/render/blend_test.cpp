// The renderer's own blend of a tinted or faded picture must give exactly what SDL's blit
// gives, pixel for pixel, for any colours, any modulation and any cut by the clip or the edge.

#include "engine/render/blend.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <ostream>
#include <random>

using namespace engine;

namespace {

struct BlendCase {
    const char* name;
    Uint8 r, g, b, a;
    SDL_Rect at;    // where the 64x48 picture goes on the 100x80 surface
    SDL_Rect clip;  // within the surface
};

void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << c.name;
}

SDL_Surface* Noise(int width, int height, std::mt19937& random) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* p = static_cast<std::uint32_t*>(s->pixels);
    for (int i = 0; i < width * height; ++i) {
        p[i] = random();
        // Fully opaque and fully clear pixels take their own branches.
        if (i % 5 == 0) p[i] |= 0xFF000000;
        if (i % 7 == 0) p[i] &= 0x00FFFFFF;
    }
    return s;
}

class Blend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blend, GivesSdlsPixels) {
    const BlendCase& c = GetParam();
    std::mt19937 random(7);
    SDL_Surface* picture = Noise(64, 48, random);
    SDL_Surface* ours = Noise(100, 80, random);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    std::memcpy(sdls->pixels, ours->pixels, static_cast<std::size_t>(ours->pitch) * ours->h);

    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(picture, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(picture, c.a);
    SDL_SetClipRect(sdls, &c.clip);
    SDL_Rect at = c.at;
    ASSERT_EQ(SDL_BlitSurface(picture, nullptr, sdls, &at), 0) << SDL_GetError();
    BlendModulated(*picture, *ours, c.at.x, c.at.y, c.clip, c.r, c.g, c.b, c.a);

    const auto* a = static_cast<const std::uint32_t*>(ours->pixels);
    const auto* b = static_cast<const std::uint32_t*>(sdls->pixels);
    int differing = 0;
    for (int i = 0; i < 100 * 80; ++i) differing += a[i] != b[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

constexpr SDL_Rect kWhole{0, 0, 100, 80};

INSTANTIATE_TEST_SUITE_P(
    Modulations, Blend,
    ::testing::Values(BlendCase{"TintedAndFadedLikeTheGlow", 115, 84, 242, 115, {10, 12, 64, 48}, kWhole},
                      BlendCase{"FadedOnly", 255, 255, 255, 128, {10, 12, 64, 48}, kWhole},
                      BlendCase{"TintedOnly", 200, 255, 17, 255, {10, 12, 64, 48}, kWhole},
                      BlendCase{"Black", 0, 0, 0, 255, {10, 12, 64, 48}, kWhole},
                      BlendCase{"AlmostGone", 1, 254, 77, 1, {10, 12, 64, 48}, kWhole},
                      BlendCase{"CutByTheClip", 115, 84, 242, 115, {10, 12, 64, 48}, {30, 20, 25, 17}},
                      BlendCase{"OverTheEdges", 115, 84, 242, 115, {-20, 50, 64, 48}, kWhole},
                      BlendCase{"OutsideTheClip", 115, 84, 242, 115, {10, 12, 64, 48}, {80, 70, 10, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
