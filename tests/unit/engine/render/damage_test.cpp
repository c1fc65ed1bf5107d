// Redrawing only what changed must give the very pixels of a whole redraw: the changed region
// covers every command that differs, as drawn before and after, and a frame drawn over the
// last one within that region equals the same frame drawn from nothing.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/damage.h"
#include "engine/render/offscreen.h"
#include "engine/render/sprite.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// The kind is left at its default, which these tests use as a plain filled rectangle.
DrawCommand Fill(Rect dst, Color color) {
    DrawCommand c;
    c.dst = dst;
    c.color = color;
    return c;
}

// Takes the command by value, so the caller's unclipped one can still be used in the same case.
DrawCommand Clipped(DrawCommand c, ClipRect clip) {
    c.clipped = true;
    c.clip = clip;
    return c;
}

DrawList FrameOf(std::vector<DrawCommand> commands, int width = 100, int height = 80) {
    DrawList list;
    list.width = width;
    list.height = height;
    list.clear = {0.1f, 0.1f, 0.2f, 1};
    list.commands = std::move(commands);
    return list;
}

// Keeps the two extremes apart: no value means everything must be redrawn, while an empty rect
// prints as "0,0 0x0" and means nothing has to be.
std::string Describe(const std::optional<ClipRect>& r) {
    if (!r) return "whole frame";
    return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->width) + "x" +
           std::to_string(r->height);
}

// A footprint is the rect widened by two pixels on each side, then cut to the clip and the screen;
// the clip itself is not widened. The box at 10..20 thus covers 8..22, and at the screen's edge 95
// - 2 = 93 leaves 7 pixels up to 100. When one command goes from between others, those before and
// after it must still be matched up, or the box behind it would count as changed too.
TEST(ChangedRegion, CoversWhatDiffersBeforeAndAfter) {
    const DrawCommand back = Fill({0, 0, 100, 80}, {0.5f, 0.5f, 0.5f, 1});
    const DrawCommand box = Fill({10, 10, 10, 10}, {1, 0, 0, 1});
    struct Case {
        const char* name;
        DrawList before, after;
        std::optional<ClipRect> expected;
    } cases[] = {
        {"nothing changed", FrameOf({back, box}), FrameOf({back, box}), ClipRect{}},
        // Moved from 10..20 to 30..40 across: both places, two pixels wider each side.
        {"moved", FrameOf({back, box}), FrameOf({back, Fill({30, 10, 10, 10}, {1, 0, 0, 1})}),
         ClipRect{8, 8, 34, 14}},
        {"recoloured", FrameOf({back, box}), FrameOf({back, Fill({10, 10, 10, 10}, {0, 1, 0, 1})}),
         ClipRect{8, 8, 14, 14}},
        {"within its clip", FrameOf({back, Clipped(box, {12, 12, 4, 4})}),
         FrameOf({back, Clipped(Fill({10, 10, 10, 10}, {0, 0, 1, 1}), {12, 12, 4, 4})}),
         ClipRect{12, 12, 4, 4}},
        {"at the edge of the screen", FrameOf({back, Fill({95, 75, 10, 10}, {1, 0, 0, 1})}),
         FrameOf({back, Fill({96, 75, 10, 10}, {1, 0, 0, 1})}), ClipRect{93, 73, 7, 7}},
        {"a command more", FrameOf({back}), FrameOf({back, box}), ClipRect{8, 8, 14, 14}},
        {"one gone between others", FrameOf({back, box, Fill({50, 50, 4, 4}, {0, 0, 1, 1}), box}),
         FrameOf({back, box, box}), ClipRect{48, 48, 8, 8}},
        {"another size", FrameOf({back, box}), FrameOf({back, box}, 120, 80), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(ChangedRegion(c.before, c.after)), Describe(c.expected)) << c.name;
    }
}

std::string Describe(const std::vector<ClipRect>& rects) {
    std::string out;
    // Each rect converts to an optional and goes to the overload above. The order is kept, so the
    // expected strings also fix the order of the areas.
    for (const ClipRect& r : rects) out += (out.empty() ? "" : " | ") + Describe(r);
    return out;
}

// Areas use the same widened footprints. The bridge covers 18..64 down and so meets top, which
// ends at 22, and bottom, which starts at 58. It comes last, so joining it to one area must be
// followed by another look at the rest; the result is 8..32 by 8..72.
TEST(TouchedAreas, JoinsFootprintsThatMeetAndKeepsApartThoseThatDoNot) {
    const DrawCommand top = Fill({10, 10, 10, 10}, {1, 0, 0, 1});       // 8..22
    const DrawCommand beside = Fill({18, 12, 10, 4}, {0, 1, 0, 1});     // meets top
    const DrawCommand bottom = Fill({10, 60, 20, 10}, {0, 0, 1, 1});    // apart
    const DrawCommand bridge = Fill({14, 20, 4, 42}, {1, 1, 1, 0.5f});  // top to bottom
    const DrawCommand outside = Fill({200, 10, 10, 10}, {1, 1, 1, 1});  // off the screen
    const DrawCommand cut = Clipped(Fill({40, 0, 50, 50}, {1, 1, 1, 1}), {60, 30, 5, 5});
    struct Case {
        const char* name;
        std::vector<DrawCommand> commands;
        // With room for two, the third area joins one of those already kept. Together with top,
        // cut makes a box of 57x27 = 1539 pixels, with bottom one of 57x42 = 2394, so it goes to
        // top, and the joined box is listed last.
        std::size_t maxRects;
        std::string expected;
    } cases[] = {
        {"one", {top}, 8, "8,8 14x14"},
        {"two that meet become their box", {top, beside}, 8, "8,8 22x14"},
        {"two apart stay two", {top, bottom}, 8, "8,8 14x14 | 8,58 24x14"},
        {"one meeting both joins all three", {top, bottom, bridge}, 8, "8,8 24x64"},
        {"off the screen and clipped", {outside, cut}, 8, "60,30 5x5"},
        {"past the limit, joined where it grows least", {top, bottom, cut}, 2, "8,58 24x14 | 8,8 57x27"},
    };
    for (const Case& c : cases) {
        const DrawList list = FrameOf(c.commands);
        // TouchedAreas takes indices into the list's commands; here it gets all of them.
        std::vector<std::size_t> all(c.commands.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
        EXPECT_EQ(Describe(TouchedAreas(list, all, c.maxRects)), c.expected) << c.name;
    }
    const DrawList list = FrameOf({top, bottom});
    EXPECT_EQ(Describe(TouchedAreas(list, {1})), "8,58 24x14") << "only the commands asked for";
}

// The 10x7 picture splits into columns of 4, 4 and 2 pixels and rows of 4 and 3. Pixel 9,6 falls
// in the last of both, which starts at 8,4 and is 2x3, so with the rect's corner at 100,50 it
// gives 108,54 2x3.
TEST(PartsNotOfColour, KeepsOnlySquaresWithAnotherColour) {
    constexpr std::uint32_t kBase = 0xFF102030;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> marked;  // pixels of another colour in a 10x7 picture
        std::string expected;                     // in 4x4 squares of the rect at 100,50
    } cases[] = {
        {"all the base colour", {}, ""},
        {"one pixel", {{5, 1}}, "104,50 4x4"},
        {"neighbours in a row join", {{1, 1}, {5, 2}}, "100,50 8x4"},
        {"squares one under another join", {{5, 1}, {6, 6}}, "104,50 4x7"},
        {"apart stay apart", {{0, 0}, {9, 6}}, "100,50 4x4 | 108,54 2x3"},
        {"the edge squares are cut to the rect", {{9, 6}}, "108,54 2x3"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels(10 * 7, kBase);
        // Differs from the base by one in the lowest byte, so the comparison has to be exact.
        for (const auto& [x, y] : c.marked) pixels[static_cast<std::size_t>(y * 10 + x)] = 0xFF102031;
        EXPECT_EQ(Describe(PartsNotOfColour(pixels.data(), 10 * 4, {100, 50, 10, 7}, kBase, 4)), c.expected)
            << c.name;
    }
}

class PartialRedraw : public test_support::RuntimeTest {};

TEST_F(PartialRedraw, GivesThePixelsOfAWholeRedraw) {
    // A picture with a green pixel at (1, 0), drawn scaled (filtered), a text, a clipped layer.
    std::vector<std::uint8_t> rgba(8 * 8 * 4);
    // No two pixels share a red value, so a sample taken from the wrong place shows. The alpha
    // below 255 makes a picture drawn twice over itself show as well.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(i % 255), rgba[i + 1] = 40, rgba[i + 2] = 200, rgba[i + 3] = 180;
    }
    auto sprite = Sprite::FromRgba(8, 8, rgba.data(), "picture");
    auto picture = [&](Rect dst, float alpha) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Sprite;
        c.sprite = sprite;
        c.src = {0, 0, 8, 8};
        c.dst = dst;
        c.color = {1, 1, 1, alpha};
        return c;
    };
    auto text = [](const std::string& s, Rect dst) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.text = s;
        c.pixelSize = 14;
        c.dst = dst;
        return c;
    };
    const DrawCommand back = Fill({0, 0, 100, 80}, {0.3f, 0.2f, 0.4f, 1});
    const DrawCommand layer = Clipped(Fill({0, 40, 100, 40}, {0, 0.5f, 0.5f, 0.5f}), {5, 45, 60, 30});
    // The first step grows and fades the picture, the second changes only the text, and the third
    // changes picture, text and layer together. The fractional positions make the scaled edges
    // fall between pixels, which the margin around a footprint has to cover.
    const std::vector<DrawList> frames = {
        FrameOf({back, picture({20.3f, 10.6f, 33.2f, 33.2f}, 1), text("12", {60, 5, 20, 16}), layer}),
        FrameOf({back, picture({18.1f, 8.4f, 37.6f, 37.6f}, 0.8f), text("12", {60, 5, 20, 16}), layer}),
        FrameOf({back, picture({18.1f, 8.4f, 37.6f, 37.6f}, 0.8f), text("11", {60, 5, 20, 16}), layer}),
        FrameOf({back, picture({22.5f, 12.5f, 29, 29}, 1), text("11", {61, 6, 20, 16}),
                 Clipped(Fill({0, 40, 100, 40}, {0.5f, 0.5f, 0, 0.5f}), {5, 45, 60, 30})}),
    };
    // Carries its pixels from frame to frame, so the first frame is drawn whole, and each later
    // region must be taken against the frame drawn just before it.
    OffscreenTarget kept(100, 80);
    kept.Draw(frames[0]);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const std::optional<ClipRect> region = ChangedRegion(frames[i - 1], frames[i]);
        // Has a value because all frames share one size; without this check the dereference below
        // would be undefined for an empty optional.
        ASSERT_TRUE(region.has_value());
        kept.Draw(frames[i], &*region);
        OffscreenTarget fresh(100, 80);
        fresh.Draw(frames[i]);
        int differing = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) differing += kept.PixelAt(x, y) != fresh.PixelAt(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "frame " << i << ", region " << Describe(region);
    }
}

TEST_F(PartialRedraw, AStillLayerUnderAPulseGivesThePixelsOfAWholeRedraw) {
    std::vector<std::uint8_t> rgba(8 * 8 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 250, rgba[i + 1] = static_cast<std::uint8_t>(i % 200), rgba[i + 2] = 30, rgba[i + 3] = 200;
    }
    auto sprite = Sprite::FromRgba(8, 8, rgba.data(), "icon");
    auto icon = [&](float size) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Sprite;
        c.sprite = sprite;
        c.src = {0, 0, 8, 8};
        // Centred on 50,40 at any size, so the icon grows evenly on all sides.
        c.dst = {50 - size / 2, 40 - size / 2, size, size};
        c.color = {1, 1, 1, 0.9f};
        return c;
    };
    const DrawCommand back = Fill({0, 0, 100, 80}, {0.3f, 0.2f, 0.4f, 1});
    const DrawCommand glow = Fill({20, 10, 60, 60}, {1, 1, 0.5f, 0.3f});
    // Lies above the icon in the list. At size 44.8 the icon reaches down to 40 + 22.4 = 62.4,
    // past the label's top at 60, so the label has to be blended again over the new icon.
    const DrawCommand label = Clipped(Fill({30, 60, 40, 10}, {1, 1, 1, 0.7f}), {0, 0, 100, 68});
    OffscreenTarget kept(100, 80);
    DrawList previous = FrameOf({back, glow, icon(30), label});
    kept.Draw(previous);
    for (int step = 1; step <= 8; ++step) {
        // The size goes 33.7, 37.4, 41.1, 44.8, then back to 30 at step 5. That drop is the hard
        // step: the ring the larger icon leaves must be filled from the layers below it.
        const DrawList next = FrameOf({back, glow, icon(30 + 3.7f * static_cast<float>(step % 5)), label});
        const std::optional<ClipRect> region = ChangedRegion(previous, next);
        ASSERT_TRUE(region.has_value());
        kept.Draw(next, &*region);
        OffscreenTarget fresh(100, 80);
        fresh.Draw(next);
        int differing = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) differing += kept.PixelAt(x, y) != fresh.PixelAt(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "step " << step << ", region " << Describe(region);
        // The next region is measured from what kept now shows.
        previous = next;
    }
    // Only the commands below the first changing one can be kept as a still layer. The label does
    // not change either, but it is drawn after the icon and so is not counted.
    EXPECT_EQ(kept.stillLayerCommands(), 2u) << "the background and the glow under the pulsing icon";
}

}  // namespace
