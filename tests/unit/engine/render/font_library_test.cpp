#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_library.h"

using namespace engine;

namespace {

constexpr const char* kText = "Honk! Ag 0123 Wyvern";

struct Drawn {
    int height = 0, lineSkip = 0, width = 0;
    std::vector<std::uint8_t> pixels;  // rows of the blended rendering, without padding
    int rows = 0;
};

Drawn Draw(TTF_Font* font) {
    Drawn d;
    d.height = TTF_FontHeight(font);
    d.lineSkip = TTF_FontLineSkip(font);
    int h = 0;
    TTF_SizeUTF8(font, kText, &d.width, &h);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
        TTF_RenderUTF8_Blended(font, kText, SDL_Color{255, 255, 255, 255}), SDL_FreeSurface);
    if (!s) return d;
    d.rows = s->h;
    const auto* bytes = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        d.pixels.insert(d.pixels.end(), bytes + y * s->pitch, bytes + y * s->pitch + s->w * 4);
    return d;
}

struct FaceCase {
    FontFace face;
    const char* file;
    int size;
};

class FontLibraryTest : public ::testing::TestWithParam<FaceCase> {};

// Only a few sizes of a face stay open and the others are made by resizing one of them, so a
// size asked for again after many others must measure and draw exactly as a font opened
// fresh at that size (as every size was before the sizes shared fonts).
TEST_P(FontLibraryTest, ASizeAskedForAgainDrawsAsAFreshFont) {
    const FaceCase& c = GetParam();
    FontLibrary& fonts = FontLibrary::Instance();
    TTF_Font* first = fonts.Get(c.face, c.size);
    ASSERT_NE(first, nullptr) << c.file;
    const Drawn before = Draw(first);
    for (int other = 8; other < 8 + 3 * static_cast<int>(FontLibrary::kOpenSizesPerFace); ++other) {
        if (other != c.size) {
            ASSERT_NE(fonts.Get(c.face, other), nullptr);
        }
    }
    const Drawn again = Draw(fonts.Get(c.face, c.size));

    TTF_Font* fresh = TTF_OpenFont(c.file, c.size);
    ASSERT_NE(fresh, nullptr) << c.file;
    TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
    const Drawn reference = Draw(fresh);
    TTF_CloseFont(fresh);

    for (const Drawn* d : {&before, &again}) {
        EXPECT_EQ(d->height, reference.height);
        EXPECT_EQ(d->lineSkip, reference.lineSkip);
        EXPECT_EQ(d->width, reference.width);
        EXPECT_EQ(d->rows, reference.rows);
        EXPECT_TRUE(d->pixels == reference.pixels) << "the text is drawn differently at " << c.size << " px";
    }
    // Every face keeps at most its few sizes open, however many were asked for.
    EXPECT_LE(fonts.openFonts(), 3 * FontLibrary::kOpenSizesPerFace);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontLibraryTest,
    ::testing::Values(FaceCase{FontFace::Regular, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 23},
                      FaceCase{FontFace::Bold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 41}),
    [](const auto& info) { return info.param.face == FontFace::Bold ? "Bold" : "Regular"; });

}  // namespace
