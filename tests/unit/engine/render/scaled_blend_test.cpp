// A tinted or faded sprite drawn at any size on the software path must give exactly the pixels
// SDL's own software renderer gives for the same copy: scaled up, down, after halvings, at a
// fraction of a pixel, and cut by the clip or the edge.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/offscreen.h"
#include "engine/render/sprite.h"
#include "engine/render/surface_scale.h"

using namespace engine;

namespace {

constexpr int kWidth = 200, kHeight = 160;
constexpr Uint8 kClear[3] = {51, 102, 153};

// The modulation is kept in bytes, as SDL takes it; the draw list gets the same values divided by
// 255. `dst` may have fractions and may reach beyond the target.
struct ScaledCase {
    const char* name;
    Uint8 r, g, b, a;
    Rect dst;
    int halvings;   // how often the renderer halves the 64x48 picture before scaling it
    SDL_Rect clip;  // none when it has no size
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const ScaledCase& c, std::ostream* out) {
    *out << c.name;
}

// RGBA bytes of noise, with fully opaque and fully clear pixels among them.
std::vector<std::uint8_t> Noise(int width, int height, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(random());
    for (std::size_t p = 0; p < bytes.size() / 4; ++p) {
        // The clear pixels are set after the opaque ones, so where both rules meet, at pixel 0,
        // 35, 70 and so on, clear wins.
        if (p % 5 == 0) bytes[p * 4 + 3] = 255;
        if (p % 7 == 0) bytes[p * 4 + 3] = 0;
    }
    return bytes;
}

DrawCommand SpriteAt(std::shared_ptr<Sprite> sprite, Rect dst, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    // The size must be read before the pointer is moved into the command below; after the move
    // `sprite` is null.
    c.src = {0, 0, static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
    c.sprite = std::move(sprite);
    c.dst = dst;
    c.color = color;
    return c;
}

// Rounds the edges and takes the size from them, rather than rounding the size. With x 0.4 and
// width 10.2 the edges are 0.4 and 10.6, which give 0 to 11, so 11 pixels and not 10.
SDL_Rect PixelsOf(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    return {x0, y0, static_cast<int>(std::lround(r.x + r.width)) - x0,
            static_cast<int>(std::lround(r.y + r.height)) - y0};
}

// Draws `surface` as the renderer does: linear scaling, blended, with this modulation.
void Copy(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_Rect& dst, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, surface);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_RenderCopy(sdl, texture, nullptr, &dst);
    // SDL may queue draw calls. The flush carries this one out, so its pixels are in the surface
    // when the test reads that memory directly, without a present.
    SDL_RenderFlush(sdl);
    SDL_DestroyTexture(texture);
}

class ScaledBlend : public ::testing::TestWithParam<ScaledCase> {};

// Draws one scene twice, through OffscreenTarget and through SDL's software renderer, and counts
// the pixels that differ. The scene is a noise backdrop at its own size with the modulated picture
// over it, so the blend meets many different colours underneath.
TEST_P(ScaledBlend, GivesSdlsPixels) {
    const ScaledCase& c = GetParam();
    // The seed is fixed and mt19937 gives the same sequence everywhere, so a failure can be
    // repeated. The backdrop takes its numbers first; swapping the two calls would change both
    // pictures.
    std::mt19937 random(11);
    const auto backdrop = Noise(kWidth, kHeight, random);
    const auto picture = Noise(64, 48, random);
    auto backdropSprite = Sprite::FromRgba(kWidth, kHeight, backdrop.data(), "backdrop");
    auto pictureSprite = Sprite::FromRgba(64, 48, picture.data(), "picture");

    DrawList list;
    list.width = kWidth;
    list.height = kHeight;
    list.clear = {kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1};
    list.commands.push_back(SpriteAt(backdropSprite, {0, 0, kWidth, kHeight}, {1, 1, 1, 1}));
    // These floats must come back to the very bytes handed to Copy below: 115 becomes about 0.451,
    // and times 255 that is 115 again.
    DrawCommand drawn =
        SpriteAt(pictureSprite, c.dst, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    if (c.clip.w > 0) {
        drawn.clipped = true;
        drawn.clip = {c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    }
    list.commands.push_back(drawn);
    OffscreenTarget target(kWidth, kHeight);
    target.Draw(list);

    // The same frame, drawn by SDL's software renderer alone.
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(sdls);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(sdl, kClear[0], kClear[1], kClear[2], 255);
    SDL_RenderClear(sdl);
    Copy(sdl, backdropSprite->surface(), {0, 0, kWidth, kHeight}, 255, 255, 255, 255);
    // A copy, because the loop frees the surface it has just halved, and the original belongs to
    // the sprite.
    SDL_Surface* halved = SDL_DuplicateSurface(pictureSprite->surface());
    // 64x48 becomes 32x24 after one round and 16x12 after two. The case's count has to agree with
    // what the renderer does for that `dst`, or the two scale from different pictures.
    for (int i = 0; i < c.halvings; ++i) {
        SDL_Surface* next = HalveSurface(halved);
        SDL_FreeSurface(halved);
        halved = next;
    }
    // Set only after the backdrop is drawn, as in the list, where the second command alone carries
    // the clip.
    if (c.clip.w > 0) SDL_RenderSetClipRect(sdl, &c.clip);
    Copy(sdl, halved, PixelsOf(c.dst), c.r, c.g, c.b, c.a);

    const SDL_Surface* ours = target.surface();
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto* a = static_cast<const std::uint8_t*>(ours->pixels) + y * ours->pitch + x * 4;
            const auto* b = static_cast<const std::uint8_t*>(sdls->pixels) + y * sdls->pitch + x * 4;
            // Compares all four bytes at once, alpha included, and adds 1 for each pixel that
            // differs. No tolerance is given.
            differing +=
                *reinterpret_cast<const std::uint32_t*>(a) != *reinterpret_cast<const std::uint32_t*>(b);
        }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(halved);
    // The renderer draws into `sdls`, so it must go before that surface is freed.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(sdls);
}

constexpr SDL_Rect kNoClip{0, 0, 0, 0};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. On the 200x160 target, ScaledOverTheEdge reaches x 270 and y 213, and
// ScaledOverAllEdges runs from -30 to 230 and -20 to 180. In ScaledWithinTheClip the picture spans
// 40..140 by 30..110, wholly inside the clip, which therefore cuts nothing.
INSTANTIATE_TEST_SUITE_P(
    Modulations, ScaledBlend,
    ::testing::Values(
        ScaledCase{"TintedAndFadedScaledUpLikeTheRing", 115, 84, 242, 115, {10, 12, 150, 113}, 0, kNoClip},
        ScaledCase{"FadedScaledDown", 255, 255, 255, 128, {20, 30, 40, 30}, 0, kNoClip},
        ScaledCase{"TintedHalvedThenScaled", 200, 255, 17, 255, {5, 5, 30, 20}, 1, kNoClip},
        ScaledCase{"AlmostGoneAfterTwoHalvings", 1, 254, 77, 1, {50, 60, 14, 11}, 2, kNoClip},
        ScaledCase{"AtAFractionOfAPixel", 255, 255, 255, 153, {33.4f, 77.6f, 131, 97}, 0, kNoClip},
        ScaledCase{"BlackAtItsOwnSize", 0, 0, 0, 255, {70, 40, 64, 48}, 0, kNoClip},
        ScaledCase{"OwnSizeCutByTheClip", 115, 84, 242, 115, {10, 12, 64, 48}, 0, {30, 20, 25, 17}},
        ScaledCase{"ScaledCutByTheClip", 115, 84, 242, 115, {10, 12, 150, 113}, 0, {30, 20, 60, 40}},
        ScaledCase{"ScaledOverTheEdge", 115, 84, 242, 115, {120, 100, 150, 113}, 0, kNoClip},
        ScaledCase{"ScaledOverAllEdges", 255, 236, 11, 77, {-30, -20, 260, 200}, 0, kNoClip},
        ScaledCase{"ScaledOverTheEdgeAndCutByTheClip",
                   115,
                   84,
                   242,
                   115,
                   {-40, 100, 150, 113},
                   0,
                   {10, 110, 50, 30}},
        ScaledCase{"ScaledWithinTheClip", 90, 200, 140, 200, {40, 30, 100, 80}, 0, {20, 20, 160, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
