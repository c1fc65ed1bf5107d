// Pictures kept at their drawn size must draw exactly what the scaled blit drew, and a kept
// copy that no longer matches its source, or is damaged, must never be drawn: the picture is
// decoded again as without a cache.

#include "engine/render/pixel_cache.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/offscreen.h"
#include "engine/render/sprite.h"
#include "support/dead_process.h"
#include "support/temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

DrawCommand SpriteAt(std::shared_ptr<Sprite> sprite, Rect dst, Color color, Rect src = {}) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    // A src without width stands for the whole sprite. It is worked out before the pointer is
    // moved into the command below.
    c.src = src.width > 0
                ? src
                : Rect{0, 0, static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
    c.sprite = std::move(sprite);
    c.dst = dst;
    c.color = color;
    return c;
}

// A 540x960 frame: the loading overlay's background, then these commands.
DrawList FrameOf(std::vector<DrawCommand> commands) {
    DrawList list;
    list.width = 540;
    list.height = 960;
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Fill;
    fill.dst = {0, 0, 540, 960};
    fill.color = {0.118f, 0.098f, 0.2f, 1};
    list.commands.push_back(fill);
    for (auto& c : commands) list.commands.push_back(std::move(c));
    return list;
}

// The frame's pixels, drawn by a new target with this cache (or none).
std::vector<std::uint8_t> Drawn(const DrawList& list, const PixelCache* cache) {
    // With a new target for each drawing, no state of an earlier target can stand in for the cache
    // under test.
    OffscreenTarget target(list.width, list.height);
    target.SetPixelCache(cache);
    target.Draw(list);
    const SDL_Surface* s = target.surface();
    const auto* bytes = static_cast<const std::uint8_t*>(s->pixels);
    // Takes whole rows by pitch, so any padding at the row ends is part of the comparison.
    return {bytes, bytes + static_cast<std::size_t>(s->pitch) * s->h};
}

// Loads straight from the source assets by path, without a Runtime or its resources.
std::shared_ptr<Sprite> Shipped(const std::string& name) {
    return Sprite::Load(fs::path(HONKAROO_SOURCE_ASSETS) / "Sprites" / (name + ".png"));
}

struct DrawnSizeCase {
    const char* name;
    const char* sprite;
    Rect dst;
    Color color;
    Rect clip;  // clipped when it has a size
    Rect src;   // the whole sprite when it has no size
    bool kept;  // drawn from a copy at its drawn size (else scaled as without a cache)
};

void PrintTo(const DrawnSizeCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case starts with an empty cache, because the temporary folder is made anew for every test.
class DrawnSize : public ::testing::TestWithParam<DrawnSizeCase> {
  protected:
    // Must be declared before the cache, whose path is built from it.
    test_support::TempDir folder{"honkaroo-pixels"};
    PixelCache cache{folder / "cache"};
};

// Without a cache, with a cache being filled, and with the filled cache: the same pixels.
TEST_P(DrawnSize, DrawsWhatTheScaledBlitDraws) {
    const DrawnSizeCase& c = GetParam();
    DrawCommand command = SpriteAt(Shipped(c.sprite), c.dst, c.color, c.src);
    if (c.clip.width > 0) {
        command.clipped = true;
        command.clip = {static_cast<int>(c.clip.x), static_cast<int>(c.clip.y),
                        static_cast<int>(c.clip.width), static_cast<int>(c.clip.height)};
    }
    // All three drawings use this one list. The first, without a cache, sets the pixels that the
    // other two must match byte for byte.
    const DrawList list = FrameOf({command});
    const auto expected = Drawn(list, nullptr);
    EXPECT_TRUE(Drawn(list, &cache) == expected) << "while filling the cache";
    // Rounds both edges and subtracts, rather than rounding the size. For 33.4 and a width of 131
    // the edges 33.4 and 164.4 become 33 and 164, giving 131; for 77.6 and a height of 97 they
    // become 78 and 175, giving 97. FileFor needs this whole-pixel size to name the same copy as
    // the renderer.
    const SDL_Rect at{
        static_cast<int>(std::lround(c.dst.x)), static_cast<int>(std::lround(c.dst.y)),
        static_cast<int>(std::lround(c.dst.x + c.dst.width)) - static_cast<int>(std::lround(c.dst.x)),
        static_cast<int>(std::lround(c.dst.y + c.dst.height)) - static_cast<int>(std::lround(c.dst.y))};
    const fs::path copy = cache.FileFor(
        fs::path(HONKAROO_SOURCE_ASSETS) / "Sprites" / (std::string(c.sprite) + ".png"), at.w, at.h);
    // Checked between the two cached drawings, so a kept copy is known to exist before the second
    // one can use it. For the other cases no file of that size may appear.
    EXPECT_EQ(fs::exists(copy), c.kept);
    EXPECT_TRUE(Drawn(list, &cache) == expected) << "from the cache";
}

// The last three cases must leave no copy, since only part of the scaled picture shows.
// CutByTheEdge ends at x 700 and y 1100, outside the 540x960 frame; CutByItsClip shows 100x90
// pixels of a 300x300 drawing; PartOfThePicture takes its source from row 100 down.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DrawnSize,
    ::testing::Values(
        // The loading overlay's glow and icon as the first frame draws them.
        DrawnSizeCase{"GlowScaledUpAndTinted",
                      "UI/ripple",
                      {20, 30, 500, 500},
                      {0.45f, 0.33f, 0.95f, 0.45f},
                      {},
                      {},
                      true},
        DrawnSizeCase{
            "IconHalvedThenScaledDown", "app_icon", {160, 140, 220, 220}, {1, 1, 1, 1}, {}, {}, true},
        DrawnSizeCase{
            "OddSizeAtAFraction", "app_icon", {33.4f, 77.6f, 131, 97}, {1, 1, 1, 0.6f}, {}, {}, true},
        DrawnSizeCase{"FadedOnly", "UI/ripple", {60, 70, 300, 310}, {1, 1, 1, 0.3f}, {}, {}, true},
        DrawnSizeCase{"TintedOnly", "app_icon", {60, 70, 180, 180}, {0.2f, 0.9f, 1, 1}, {}, {}, true},
        DrawnSizeCase{"ExactlyAHalvingLevel", "app_icon", {10, 10, 256, 256}, {1, 1, 1, 1}, {}, {}, true},
        DrawnSizeCase{"NativeSize", "UI/ripple", {10, 10, 256, 256}, {1, 0.5f, 0.5f, 1}, {}, {}, true},
        DrawnSizeCase{"CutByTheEdge", "UI/ripple", {400, 800, 300, 300}, {1, 1, 1, 1}, {}, {}, false},
        DrawnSizeCase{
            "CutByItsClip", "app_icon", {100, 100, 300, 300}, {1, 1, 1, 1}, {150, 120, 100, 90}, {}, false},
        DrawnSizeCase{
            "PartOfThePicture", "app_icon", {50, 50, 200, 100}, {1, 1, 1, 1}, {}, {0, 100, 512, 256}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Public: the spoiling cases below work on it.
class PixelCacheFile : public ::testing::Test {
  public:
    // A 40x30 PNG in one colour.
    void WritePng(std::uint32_t argb, int width = 40, int height = 30) {
        // Calling this again overwrites the same picture.png, which is how the cases below change
        // a source behind its copy.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    // Loads the sprite anew on each call, so a rewritten picture is noticed and no decoded pixels
    // carry over from an earlier frame. The 40x30 picture is drawn 2.5 times as large, at 100x75.
    DrawList Frame() {
        auto sprite = Sprite::Load(png);
        DrawList list = FrameOf({SpriteAt(sprite, {10, 10, 100, 75}, {1, 1, 1, 1})});
        return list;
    }
    // The 100x75 copy the frame keeps.
    fs::path Kept() const { return cache.FileFor(png, 100, 75); }
    // Reads the whole copy, lets the caller change its bytes and writes it back under the same
    // name.
    void Damage(const std::function<void(std::string&)>& change) {
        std::string bytes;
        {
            std::ifstream in(Kept(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A missing copy would read as empty. The check also keeps the fixed offsets used by the
        // changes, such as b[2] or seven bytes from the end, inside the data.
        ASSERT_GT(bytes.size(), 100u);
        change(bytes);
        std::ofstream(Kept(), std::ios::binary | std::ios::trunc) << bytes;
    }

    // The order of these members matters: the picture's path and the cache are both built from
    // folder.
    test_support::TempDir folder{"honkaroo-pixels"};
    fs::path png = folder / "picture.png";
    PixelCache cache{folder / "cache"};
};

TEST_F(PixelCacheFile, KeepsTheDrawnSizeAndGivesItBack) {
    WritePng(0xFF3366CC);
    const auto expected = Drawn(Frame(), nullptr);
    EXPECT_TRUE(Drawn(Frame(), &cache) == expected);
    ASSERT_TRUE(fs::is_regular_file(Kept()));
    // Load hands over a surface that the caller has to free.
    SDL_Surface* kept = cache.Load(png, 100, 75);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->w, 100);
    EXPECT_EQ(kept->h, 75);
    SDL_FreeSurface(kept);
    // A copy one pixel narrower than the kept one counts as missing; it is not scaled from the
    // neighbour.
    EXPECT_EQ(cache.Load(png, 99, 75), nullptr) << "no copy of another size";
    EXPECT_TRUE(Drawn(Frame(), &cache) == expected);
}

TEST_F(PixelCacheFile, WritingACopyRemovesWhatAKilledWriterLeft) {
    WritePng(0xFF3366CC);
    // The number in a temporary's name is its writer's process id. An id that no longer runs marks
    // the file as abandoned.
    const pid_t dead = test_support::DeadProcessId();
    ASSERT_GT(dead, 0);
    // The leftovers go in before the cache has stored anything, so the folder has to be made here.
    fs::create_directories(cache.folder());
    const fs::path left = cache.folder() / (".x.pix.tmp-" + std::to_string(dead) + "-0");
    // The parent process is still running during the test, so its id stands for another writer at
    // work.
    const fs::path writing = cache.folder() / (".y.pix.tmp-" + std::to_string(::getppid()) + "-0");
    std::ofstream(left) << "half";
    std::ofstream(writing) << "half";
    // The pixels do not matter here; drawing makes the cache write a copy, and that write is what
    // clears the dead writer's file.
    Drawn(Frame(), &cache);
    ASSERT_TRUE(fs::is_regular_file(Kept()));
    EXPECT_FALSE(fs::exists(left)) << "a dead writer's temporary stays";
    EXPECT_TRUE(fs::exists(writing)) << "a living writer's temporary went";
    const auto entries = std::distance(fs::directory_iterator(cache.folder()), fs::directory_iterator());
    // A temporary of this process left after the write would make it three.
    EXPECT_EQ(entries, 2) << "the copy and the living writer's temporary, nothing of our own left";
}

// Every way a kept copy can go bad: it is not used, the picture is drawn from its source,
// and the copy is made anew.
struct BadCopyCase {
    const char* name;
    std::function<void(PixelCacheFile&)> spoil;
};

void PrintTo(const BadCopyCase& c, std::ostream* out) {
    *out << c.name;
}

class BadCopy : public PixelCacheFile, public ::testing::WithParamInterface<BadCopyCase> {};

// Since only pixels are compared after the damage, the rule also holds where no new copy can take
// the old one's place.
TEST_P(BadCopy, IsNeverDrawn) {
    WritePng(0xFF3366CC);
    Drawn(Frame(), &cache);
    // Proves that a usable copy exists before it is spoiled; otherwise the test could pass without
    // ever meeting a bad one.
    SDL_Surface* kept = cache.Load(png, 100, 75);
    ASSERT_NE(kept, nullptr);
    SDL_FreeSurface(kept);
    GetParam().spoil(*this);
    // What the picture's file holds now, drawn without any cache.
    const auto expected = Drawn(Frame(), nullptr);
    // This drawing meets the spoiled copy and must fall back to the source; the next one meets
    // whatever the first left in the cache.
    EXPECT_TRUE(Drawn(Frame(), &cache) == expected);
    EXPECT_TRUE(Drawn(Frame(), &cache) == expected) << "from the copy made anew";
}

// The cases cover both sides of a match: the first two change the source and leave the copy
// intact, the others damage the copy. APixelFlipped changes one bit and keeps the length, so a
// check of the file size alone would not notice it.
INSTANTIATE_TEST_SUITE_P(
    Spoiled, BadCopy,
    ::testing::Values(
        BadCopyCase{"SourceRewrittenInPlace",
                    [](PixelCacheFile& t) {
                        // The new picture is again 40x30, so its dimensions cannot give the change
                        // away.
                        t.WritePng(0xFFCC3333);
                        // Written within the file system's clock tick the times could match.
                        fs::last_write_time(t.png, fs::last_write_time(t.png) + std::chrono::seconds(3));
                    }},
        BadCopyCase{"SourceReplacedBySmallerPicture",
                    [](PixelCacheFile& t) { t.WritePng(0xFF33CC33, 20, 15); }},
        BadCopyCase{"CutShort",
                    [](PixelCacheFile& t) { t.Damage([](std::string& b) { b.resize(b.size() / 2); }); }},
        BadCopyCase{"APixelFlipped",
                    [](PixelCacheFile& t) { t.Damage([](std::string& b) { b[b.size() - 7] ^= 0x40; }); }},
        BadCopyCase{"HeaderDamaged", [](PixelCacheFile& t) { t.Damage([](std::string& b) { b[2] = 'x'; }); }},
        BadCopyCase{"LongerThanItSays",
                    [](PixelCacheFile& t) { t.Damage([](std::string& b) { b += "more"; }); }},
        BadCopyCase{"EmptyFile", [](PixelCacheFile& t) { t.Damage([](std::string& b) { b.clear(); }); }},
        BadCopyCase{"AFolderInItsPlace",
                    [](PixelCacheFile& t) {
                        // The file has to go first, because a folder cannot be created under a
                        // name that a file holds.
                        fs::remove(t.Kept());
                        fs::create_directories(t.Kept());
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PixelCacheFile, DamagedCopyIsReplacedByAGoodOne) {
    WritePng(0xFF3366CC);
    Drawn(Frame(), &cache);
    // Flips the lowest bit of the last byte, the smallest damage possible, with the length
    // unchanged.
    Damage([](std::string& b) { b[b.size() - 1] ^= 1; });
    // Asks the cache directly, so the refusal is seen in Load itself and not just in the drawn
    // result.
    EXPECT_EQ(cache.Load(png, 100, 75), nullptr);
    Drawn(Frame(), &cache);
    SDL_Surface* kept = cache.Load(png, 100, 75);
    EXPECT_NE(kept, nullptr);
    // SDL_FreeSurface ignores null, so the softer EXPECT above is enough.
    SDL_FreeSurface(kept);
}

TEST_F(PixelCacheFile, ACacheThatCannotBeWrittenOnlyCostsTheDecode) {
    WritePng(0xFF3366CC);
    // A regular file at the cache's path keeps the folder from being created, so no copy can be
    // stored.
    std::ofstream(folder / "cache") << "a file where the folder would go";
    const auto expected = Drawn(Frame(), nullptr);
    // The failed write must neither stop the drawing nor change its pixels.
    EXPECT_TRUE(Drawn(Frame(), &cache) == expected);
    EXPECT_EQ(cache.Load(png, 100, 75), nullptr);
}

TEST_F(PixelCacheFile, APictureWhoseSourceIsGoneIsNotDrawnFromItsCopy) {
    WritePng(0xFF3366CC);
    Drawn(Frame(), &cache);
    // The copy itself stays intact in the cache; with the source gone there is nothing left to
    // match it against, so Load must refuse it.
    fs::remove(png);
    EXPECT_EQ(cache.Load(png, 100, 75), nullptr);
}

}  // namespace
