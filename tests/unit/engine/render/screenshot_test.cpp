/*
 * Builds small UI scenes, renders them off screen and checks single pixels, or counts of them, for
 * tint, group alpha, sibling order, masks, slicing and text. Scenes go from the UI system into a
 * draw list, then into an OffscreenTarget, whose pixels are read back as separate channels. The
 * size tests instead take a screenshot through the headless display and load the written file.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/host/headless_display.h"
#include "engine/render/offscreen.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

struct Argb {
    int a, r, g, b;
};

// 0xFF0080FF gives a 255, r 0, g 128, b 255. The channels are signed ints, so differences between
// them cannot wrap.
Argb Split(std::uint32_t p) {
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

class RenderTest : public UiFixture {
  protected:
    // Makes a new target of the list's size each time. At() reads from that target, so a test must
    // call Draw() first, and again after changing the scene.
    OffscreenTarget& Draw() {
        DrawList list;
        UiSystem::Of(runtime_).BuildDrawList(list);
        target_ = std::make_unique<OffscreenTarget>(list.width, list.height);
        target_->Draw(list);
        return *target_;
    }
    Argb At(int x, int y) { return Split(target_->PixelAt(x, y)); }
    // `at` moves the centre of the box from the centre of its parent, in canvas units. On the
    // 540x960 screen of these tests two units make a pixel: at x -200 with width 200, the centre
    // is 270 - 100 = 170 and the box covers x 120..220.
    GameObject* Fill(const std::string& name, GameObject* parent, Vector2 at, Vector2 size, Color color) {
        GameObject* object = Ui(name, parent, at, size);
        object->AddComponent<Image>()->color = color;
        return object;
    }
    std::unique_ptr<OffscreenTarget> target_;
};

struct SizeCase {
    int width, height;
};

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second test base.
class ScreenshotSizeTest : public RenderTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ScreenshotSizeTest, IsExactlyTheScreenSize) {
    SetScreen(GetParam().width, GetParam().height);
    Fill("Panel", nullptr, {0, 0}, {500, 500}, {0, 0.5f, 1, 1});
    auto display = CreateHeadlessDisplay();
    const test_support::TempDir folder("honkaroo-shot");
    const auto file = folder / ("shot-" + std::to_string(GetParam().width) + "x" +
                                std::to_string(GetParam().height) + ".png");
    display->Screenshot(runtime_, file);
    // Loading the file again checks the size of the PNG itself, not that of some surface in
    // memory.
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, GetParam().width);
    EXPECT_EQ(png->h, GetParam().height);
    SDL_FreeSurface(png);
}

// 333x777 has odd sides and another aspect ratio, and 960x540 is wider than tall, so a size
// rounded to even or tied to portrait would show.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotSizeTest,
                         ::testing::Values(SizeCase{540, 960}, SizeCase{1080, 1920}, SizeCase{333, 777},
                                           SizeCase{960, 540}));

TEST_F(RenderTest, ImagesAreTintedAndBlendedByGroupAlpha) {
    Fill("Red", nullptr, {-200, 0}, {200, 200}, {1, 0, 0, 1});
    GameObject* faded = Fill("Faded", nullptr, {200, 0}, {200, 200}, {1, 1, 1, 1});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    const Argb red = At(170, 480);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    const Argb grey = At(370, 480);  // white at half alpha over the black clear colour
    // 0.5 * 255 is 127.5, which may round either way; the tolerance of 2 allows for that.
    EXPECT_NEAR(grey.r, 128, 2);
    EXPECT_NEAR(grey.g, 128, 2);
    EXPECT_EQ(At(10, 10).r, 0) << "the background is clear";
}

TEST_F(RenderTest, LaterSiblingsDrawOnTop) {
    Fill("Under", nullptr, {0, 0}, {400, 400}, {0, 0, 1, 1});
    Fill("Over", nullptr, {0, 0}, {100, 100}, {0, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(270, 480).g, 255);
    EXPECT_EQ(At(270, 480).b, 0);
    // "Over" is 50 px wide and covers x 245..295, while "Under" covers 170..370. So x 330 shows
    // the lower box alone.
    EXPECT_EQ(At(270 + 60, 480).b, 255);
}

TEST_F(RenderTest, MasksClipTheirChildren) {
    GameObject* mask = Ui("Mask", nullptr, {0, 0}, {200, 200});  // 100 px: x 220..320
    mask->AddComponent<RectMask2D>();
    // 800 units are 400 px, x 70..470, so without the mask the point at x 340 would be yellow.
    Fill("Wide", mask, {0, 0}, {800, 100}, {1, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(250, 480).r, 255);
    EXPECT_EQ(At(340, 480).r, 0) << "outside the mask";
}

TEST_F(RenderTest, SpritesDrawTheirPixelsSlicedOrSimple) {
    // A 16x16 sprite: a 4-pixel red border around a blue middle.
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * 16 + x) * 4)];
            p[0] = border ? 255 : 0;
            p[2] = border ? 0 : 255;
            p[3] = 255;
        }
    }
    auto sprite = Sprite::FromRgba(16, 16, rgba.data(), "test/frame");
    sprite->SetBorder({4, 4, 4, 4});
    GameObject* sliced = Ui("Sliced", nullptr, {-250, 0}, {400, 400});  // 200 px square at x 45..245
    auto* image = sliced->AddComponent<Image>();
    image->sprite = sprite;
    image->imageType = ImageType::Sliced;
    GameObject* simple = Ui("Simple", nullptr, {250, 0}, {400, 400});  // x 295..495
    simple->AddComponent<Image>()->sprite = sprite;
    Draw();
    // Sliced: the border stays 4 units = 2 px wide.
    EXPECT_EQ(At(46, 480).r, 255);
    // x 50 is 5 px in from the edge at 45, past the 2 px border. Drawn as a simple image it would
    // still be red, with a border of 50 px.
    EXPECT_EQ(At(50, 480).b, 255);
    // Simple: the border scales with the sprite: 4/16 of 200 px = 50 px.
    EXPECT_EQ(At(330, 480).r, 255);
    // From the edge at 295, x 330 is 35 px in and still border, while x 360 is 65 px in and past
    // it.
    EXPECT_EQ(At(360, 480).b, 255);
}

TEST_F(RenderTest, TextIsDrawnInItsColourAndEmojiInTheirOwn) {
    GameObject* label = Ui("Label", nullptr, {0, 0}, {1000, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "HHHH \xF0\x9F\x98\x82";  // capital letters and a face with tears of joy
    text->fontSize = 80;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleLeft;
    Draw();
    // Pixels are counted over the label's whole area, 500x100 px, because where a stroke falls
    // depends on the font. Soft edges of letters come out grey and count as neither.
    int white = 0, coloured = 0;
    for (int y = 430; y < 530; ++y) {
        for (int x = 20; x < 520; ++x) {
            const Argb p = At(x, y);
            if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
            if (p.r > 200 && p.g > 150 && p.b < 100) ++coloured;  // the emoji's yellow
        }
    }
    EXPECT_GT(white, 200) << "solid white letter strokes";
    EXPECT_GT(coloured, 200) << "the emoji keeps its yellow";
}

}  // namespace
