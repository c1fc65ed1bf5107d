// Pixels are made only when they show: sprites decode on first use, and the renderer skips
// what cannot change a pixel (commands at alpha 0, everything under a full-screen opaque
// fill). These cases check that what is skipped is exactly what would not have shown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/resources.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "support/runtime_fixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// ARGB values with alpha in the top byte, so they compare directly with pixels of an ARGB8888
// surface.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

DrawCommand Fill(Rect dst, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.dst = dst;
    c.color = color;
    return c;
}

DrawCommand SpriteAt(std::shared_ptr<Sprite> sprite, Rect dst, float alpha) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    // The size has to be read before the next statement moves the pointer away and leaves sprite
    // empty.
    c.src = {0, 0, static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
    c.sprite = std::move(sprite);
    c.dst = dst;
    c.color = {1, 1, 1, alpha};
    return c;
}

// A 20x10 frame of these commands.
DrawList FrameOf(std::vector<DrawCommand> commands) {
    DrawList list;
    list.width = 20;
    list.height = 10;
    list.commands = std::move(commands);
    return list;
}

class LazyPixelsTest : public test_support::RuntimeTest {
  protected:
    // A PNG of `width` x `height` in one colour, with pixel (1, 0) green, under assets/Sprites.
    std::filesystem::path WritePng(const std::string& name, int width, int height, std::uint32_t argb) {
        const auto file = dataFolder() / "assets" / "Sprites" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        // Index 1 is pixel (1, 0), so the image must be at least two pixels wide. The odd pixel
        // lets a test tell a picture drawn in place from a plain fill of the same colour.
        static_cast<std::uint32_t*>(s->pixels)[1] = kGreen;
        EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return file;
    }
    std::shared_ptr<Sprite> LoadSprite(const std::string& name) {
        return std::dynamic_pointer_cast<Sprite>(runtime().resources().LoadAsset("Sprites/" + name));
    }
    static std::uint32_t PixelOf(SDL_Surface* s, int x, int y) {
        // pitch counts bytes, so a quarter of it is the row length in 32-bit pixels, padding
        // included.
        return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    }
};

TEST_F(LazyPixelsTest, ASpriteKnowsItsSizeAtLoadAndDecodesOnFirstUse) {
    WritePng("panel", 6, 4, kBlue);
    // Written before the load, which is when the border is read. The second of the four numbers is
    // expected back as the bottom border.
    std::ofstream(dataFolder() / "assets" / "Sprites" / "panel.png.meta") << R"({"border": [1, 2, 1, 0]})";
    auto sprite = LoadSprite("panel");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 6);
    EXPECT_EQ(sprite->height(), 4);
    EXPECT_EQ(sprite->border().bottom, 2);
    // The size and border checks above must not have caused a decode.
    EXPECT_FALSE(sprite->decoded());

    SDL_Surface* pixels = sprite->surface();
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(sprite->decoded());
    EXPECT_EQ(pixels->w, 6);
    EXPECT_EQ(pixels->h, 4);
    EXPECT_EQ(PixelOf(pixels, 0, 0), kBlue);
    EXPECT_EQ(PixelOf(pixels, 1, 0), kGreen);
    EXPECT_EQ(sprite->surface(), pixels);  // decoded once
    EXPECT_TRUE(warnings_.empty());
}

struct BadImageCase {
    const char* name;
    // Makes Sprites/<name>.png from a good 8x8 PNG's bytes, before or after the load.
    std::string (*bytes)(const std::string& good);
    // When set, the load sees the good file and only the later decode meets the bad bytes.
    bool afterLoad;
    // When set, the load itself must throw AssetError; the test ends there and reason is not
    // looked at.
    bool refusedAtLoad;
    const char* reason;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadImageCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadImage : public LazyPixelsTest, public ::testing::WithParamInterface<BadImageCase> {};

TEST_P(BadImage, IsReportedOnceNamingTheFile) {
    const BadImageCase& c = GetParam();
    const auto file = WritePng(c.name, 8, 8, kRed);
    std::string good;
    {
        // The inner scope closes the reader before damage() truncates and rewrites the same file.
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The temporary stream closes at the end of the statement, so the bad bytes are on disk before
    // anything reads the file again.
    auto damage = [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes(good); };
    if (!c.afterLoad) damage();

    if (c.refusedAtLoad) {
        try {
            LoadSprite(c.name);
            FAIL() << "expected AssetError";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
        }
        return;
    }
    auto sprite = LoadSprite(c.name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 8);
    if (c.afterLoad) damage();
    EXPECT_EQ(sprite->surface(), nullptr);
    // The second call fails as well but must add no second warning, hence the count of exactly one
    // below.
    EXPECT_EQ(sprite->surface(), nullptr);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_THAT(warnings_[0], HasSubstr(file.string()));
    EXPECT_THAT(warnings_[0], HasSubstr(c.reason));
}

// The cut lengths follow the PNG layout. The signature takes 8 bytes and the header chunk 25, with
// width and height in bytes 16 to 23. Cut to 12 bytes, the file ends before its size, so the load
// refuses it. Cut to 40, it keeps the whole 33-byte start plus 7 bytes of the next chunk: the size
// reads, the pixels do not.
INSTANTIATE_TEST_SUITE_P(
    Files, BadImage,
    ::testing::Values(
        BadImageCase{"text", [](const std::string&) { return std::string("not an image at all\n"); }, false,
                     true, ""},
        BadImageCase{"short", [](const std::string& good) { return good.substr(0, 12); }, false, true, ""},
        // The header reads, the pixel data does not.
        BadImageCase{"broken_body", [](const std::string& good) { return good.substr(0, 40); }, false, false,
                     "cannot decode"},
        BadImageCase{"broken_after_load", [](const std::string& good) { return good.substr(0, 40); }, true,
                     false, "cannot decode"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LazyPixelsTest, AnImageReplacedByOneOfAnotherSizeIsNotDrawn) {
    const auto file = WritePng("swapped", 8, 8, kRed);
    auto sprite = LoadSprite("swapped");
    ASSERT_NE(sprite, nullptr);
    // A valid 9x8 picture now stands where 8x8 was recorded at load, so the refusal comes from the
    // size and not from a failed decode.
    WritePng("swapped", 9, 8, kRed);
    EXPECT_EQ(sprite->surface(), nullptr);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_THAT(warnings_[0], HasSubstr(file.string()));
    EXPECT_THAT(warnings_[0], HasSubstr("changed size"));
}

struct CoverCase {
    const char* name;
    DrawCommand over;  // drawn over a red fill of the whole frame
    int x, y;          // a pixel to look at
    bool stillRed;     // whether the red beneath shows there
};

void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case draws two commands, the red fill and the one under test, and looks at one pixel.
class OpaqueCover : public LazyPixelsTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(OpaqueCover, HidesOnlyWhatItCovers) {
    const CoverCase& c = GetParam();
    OffscreenTarget target(20, 10);
    // If the renderer took a partial cover for a full one and skipped the red fill, the pixels
    // that should still be red would show the clear colour instead.
    target.Draw(FrameOf({Fill({0, 0, 20, 10}, {1, 0, 0, 1}), c.over}));
    const std::uint32_t pixel = target.PixelAt(c.x, c.y);
    if (c.stillRed) {
        EXPECT_EQ(pixel, kRed);
    } else {
        EXPECT_NE(pixel, kRed);
        // Blue is the low byte, so this catches a frame where both fills were dropped.
        EXPECT_NE(pixel & 0xFF, 0u) << "the blue on top is missing";
    }
}

// Works on its own copy of the command and sets the flag together with the rectangle.
DrawCommand Clipped(DrawCommand c, ClipRect clip) {
    c.clipped = true;
    c.clip = clip;
    return c;
}

// The covers sit right at the limit. A width of 19 reaches columns 0 to 18, so column 19 stays
// red. A clip of 10 columns leaves column 15 red although the fill's own rectangle spans the whole
// frame, while column 5 inside the clip turns blue.
INSTANTIATE_TEST_SUITE_P(
    Fills, OpaqueCover,
    ::testing::Values(CoverCase{"whole_frame", Fill({0, 0, 20, 10}, {0, 0, 1, 1}), 19, 9, false},
                      CoverCase{"one_pixel_short", Fill({0, 0, 19, 10}, {0, 0, 1, 1}), 19, 5, true},
                      CoverCase{"clipped_to_the_left_half",
                                Clipped(Fill({0, 0, 20, 10}, {0, 0, 1, 1}), {0, 0, 10, 10}), 15, 5, true},
                      CoverCase{"clipped_left_half_inside",
                                Clipped(Fill({0, 0, 20, 10}, {0, 0, 1, 1}), {0, 0, 10, 10}), 5, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LazyPixelsTest, ATranslucentFillOverTheWholeFrameBlendsWithWhatIsBeneath) {
    OffscreenTarget target(20, 10);
    target.Draw(FrameOf({Fill({0, 0, 20, 10}, {1, 0, 0, 1}), Fill({0, 0, 20, 10}, {0, 0, 1, 0.5f})}));
    const std::uint32_t pixel = target.PixelAt(10, 5);
    // Half blue over full red gives about 127 in both channels, and 100 leaves room for rounding.
    // Treating this fill as opaque would drop the red to 0.
    EXPECT_GT((pixel >> 16) & 0xFF, 100u);
    EXPECT_GT(pixel & 0xFF, 100u);
}

TEST_F(LazyPixelsTest, AFullScreenOpaqueFillHidesWhatIsBeneathAndNotWhatComesAfter) {
    WritePng("under", 4, 4, kGreen);
    WritePng("badge", 4, 4, kBlue);
    auto under = LoadSprite("under");
    OffscreenTarget target(20, 10);
    // Both sprites share one place, with the white fill between them: the first is hidden
    // entirely, the second must still appear.
    target.Draw(FrameOf({SpriteAt(under, {2, 2, 4, 4}, 1), Fill({0, 0, 20, 10}, {1, 1, 1, 1}),
                         SpriteAt(LoadSprite("badge"), {2, 2, 4, 4}, 1)}));
    EXPECT_FALSE(under->decoded()) << "hidden, so never needed";
    // The badge starts at (2, 2) and is drawn at its own size, so (3, 4) is its pixel (1, 2), away
    // from the green one at (1, 0).
    EXPECT_EQ(target.PixelAt(3, 4), kBlue);
    EXPECT_EQ(target.PixelAt(10, 5), 0xFFFFFFFFu);
}

TEST_F(LazyPixelsTest, ASpriteAtAlphaZeroIsNotDecodedAndChangesNoPixel) {
    WritePng("ghost", 4, 4, kBlue);
    auto ghost = LoadSprite("ghost");
    OffscreenTarget target(20, 10);
    // Two invisible commands follow the red: a sprite and a fill, both at alpha 0. Each gets a
    // pixel checked inside its own rectangle.
    target.Draw(FrameOf({Fill({0, 0, 20, 10}, {1, 0, 0, 1}), SpriteAt(ghost, {2, 2, 4, 4}, 0),
                         Fill({10, 0, 10, 10}, {0, 0, 1, 0})}));
    EXPECT_FALSE(ghost->decoded());
    EXPECT_EQ(target.PixelAt(3, 3), kRed);
    EXPECT_EQ(target.PixelAt(15, 5), kRed);

    // The same sprite at alpha 1 does decode and draw, which shows that the alpha alone held it
    // back before.
    target.Draw(FrameOf({Fill({0, 0, 20, 10}, {1, 0, 0, 1}), SpriteAt(ghost, {2, 2, 4, 4}, 1)}));
    EXPECT_TRUE(ghost->decoded());
    EXPECT_EQ(target.PixelAt(3, 3), kBlue);
}

TEST_F(LazyPixelsTest, AWindowsRendererFreesPixelsOnceTheTextureExistsAndAScreenshotDecodesThemAgain) {
    WritePng("icon", 4, 4, kBlue);
    auto icon = LoadSprite("icon");
    // The bytes run red, green, blue, alpha, so this single pixel must draw as kRed.
    auto made = Sprite::FromRgba(1, 1, std::array<std::uint8_t, 4>{255, 0, 0, 255}.data(), "made");
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws into the window surface, so the test can read the results back
    // from it. The surface must outlive the renderer.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(window);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    const DrawList frame = FrameOf({Fill({0, 0, 20, 10}, {1, 1, 1, 1}), SpriteAt(icon, {2, 2, 4, 4}, 1),
                                    SpriteAt(made, {10, 2, 1, 1}, 1)});
    {
        // The scope ends the Renderer before the SDL renderer it draws with is destroyed.
        Renderer renderer(sdl);
        renderer.SetReleaseSpritePixels(true);
        renderer.Draw(frame);
        EXPECT_FALSE(icon->decoded()) << "the texture holds the pixels now";
        EXPECT_TRUE(made->decoded()) << "nothing to decode a sprite made from pixels from";
        // Wiping the surface means the pixels checked next can only come from the second Draw.
        SDL_FillRect(window, nullptr, 0);
        renderer.Draw(frame);  // from the cached texture
        EXPECT_EQ(PixelOf(window, 3, 3), kBlue);
        EXPECT_EQ(PixelOf(window, 10, 2), kRed);
        EXPECT_FALSE(icon->decoded());
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(window);

    OffscreenTarget screenshot(20, 10);
    // This target has its own renderer and the icon's pixels were released, so the file has to be
    // decoded a second time.
    screenshot.Draw(frame);
    EXPECT_EQ(screenshot.PixelAt(3, 3), kBlue);
    // The icon starts at (2, 2), so (3, 2) is its green pixel (1, 0).
    EXPECT_EQ(screenshot.PixelAt(3, 2), kGreen);
    EXPECT_TRUE(warnings_.empty());
}

}  // namespace

namespace {

// A translucent fill drawn first over the clear colour is drawn as one opaque colour; it must
// give the pixels blending it would. A command clipped away entirely goes first in the
// reference, which keeps the fill from being first and so blends it pixel by pixel.
TEST(FlatFirstFill, GivesThePixelsBlendingGives) {
    struct Case {
        Color clear, fill;
    };
    // In the second case the flat red works out as 1 x 0.5 + 0.2 x 0.5 = 0.6. The last two cases
    // start from a clear colour that is not opaque, where the resulting alpha has to agree as
    // well.
    const Case cases[] = {
        {{0, 0, 0, 1}, {0.118f, 0.098f, 0.2f, 0.13f}},  // a view fading in over black
        {{0.2f, 0.7f, 0.1f, 1}, {1, 1, 1, 0.5f}},
        {{0.9f, 0.3f, 0.6f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.99f}},  // a translucent clear colour
        {{0, 0, 0, 0}, {1, 0, 0, 0.01f}},
    };
    for (const Case& c : cases) {
        // The empty clip keeps this opaque white from touching any pixel; its one effect is to
        // take the first place in the list.
        DrawCommand hidden = Fill({0, 0, 20, 10}, {1, 1, 1, 1});
        hidden.clipped = true;
        hidden.clip = {0, 0, 0, 0};
        // The fill reaches one pixel beyond the frame on each side, so it covers all of it. The
        // half-transparent dot then blends over the result, as a later command would.
        const DrawCommand fill = Fill({-1, -1, 22, 12}, c.fill), dot = Fill({3, 3, 2, 2}, {0, 0, 1, 0.5f});
        DrawList flat = FrameOf({fill, dot}), blended = FrameOf({hidden, fill, dot});
        flat.clear = blended.clear = c.clear;
        OffscreenTarget a(20, 10), b(20, 10);
        a.Draw(flat);
        b.Draw(blended);
        const ClipRect region{2, 2, 6, 5};
        // Redraws columns 2 to 7 and rows 2 to 6 in one target only. If the region were not
        // cleared first, the translucent fill would be laid on twice there and differ from the
        // reference.
        a.Draw(flat, &region);  // the fill over the cleared region alone
        // Compares the whole frame, so a partial redraw that spills outside its region is caught
        // too.
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(a.PixelAt(x, y), b.PixelAt(x, y))
                    << "clear alpha " << c.clear.a << ", fill alpha " << c.fill.a << ", at " << x << "," << y;
        }
    }
}

}  // namespace
