// The direct PNG decode must give exactly the pixels SDL_image's decode converted to ARGB8888
// gives, and hand anything it cannot read back to SDL_image rather than fail on its own.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/png_decode.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// The caller owns the returned surface and must free it. The loaded surface is freed here before
// the conversion's result is looked at, so a failed conversion gives null and leaks nothing.
SDL_Surface* DecodeThroughSdlImage(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// Rows are compared one at a time because each surface has its own pitch, and padding after the
// last pixel must not count. Both surfaces need four bytes a pixel, as ARGB8888 has.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
        const auto* rowA = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rowB = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a->w) * 4) != 0) return false;
    }
    return true;
}

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before indexing.
std::vector<char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PngDecode, EveryShippedPictureMatchesSdlImage) {
    int direct = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(HONKAROO_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".png") continue;
        SDL_Surface* expected = DecodeThroughSdlImage(entry.path());
        ASSERT_NE(expected, nullptr) << entry.path();
        // Null is no failure here, as the decoder may decline a picture. The count of those it
        // took is checked after the loop, so declining them all cannot pass.
        if (SDL_Surface* decoded = DecodePngArgb(entry.path())) {
            ++direct;
            EXPECT_EQ(decoded->format->format, SDL_PIXELFORMAT_ARGB8888) << entry.path();
            EXPECT_TRUE(SamePixels(decoded, expected)) << entry.path();
            SDL_FreeSurface(decoded);
        }
        SDL_FreeSurface(expected);
    }
    // The pack's icons are 8-bit RGBA: the direct path must take them, or it gains nothing.
    EXPECT_GT(direct, 50);
}

TEST(PngDecode, DamagedFilesAreLeftToSdlImage) {
    test_support::TempDir folder("honkaroo-png");
    const std::vector<char> icon =
        Bytes(std::filesystem::path(HONKAROO_SOURCE_ASSETS) / "Sprites/app_icon.png");
    ASSERT_GT(icon.size(), 1000u);
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<char> flipped = icon;
    // XOR with a value other than zero changes the byte whatever it held: 0x00 becomes 0x55, 0xFF
    // becomes 0xAA.
    flipped[icon.size() / 2] = static_cast<char>(flipped[icon.size() / 2] ^ 0x55);  // inside the image data
    // The 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk: length 4, type 4, data
    // 13, CRC 4. No image data follows them.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header only", {icon.begin(), icon.begin() + 33}},
        {"cut in half", {icon.begin(), icon.begin() + static_cast<std::ptrdiff_t>(icon.size() / 2)}},
        {"a byte changed", flipped},
    };
    for (const Case& c : cases) {
        const auto file = folder.path() / "broken.png";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the decoder opens the file. Opening it also empties what the case before wrote.
        std::ofstream(file, std::ios::binary)
            .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        SDL_Surface* decoded = DecodePngArgb(file);
        EXPECT_EQ(decoded, nullptr) << c.name;
        if (decoded) SDL_FreeSurface(decoded);
    }
    EXPECT_EQ(DecodePngArgb(folder.path() / "missing.png"), nullptr);
}
