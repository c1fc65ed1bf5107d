// Pictures and sounds beyond the decode limits are refused from what their headers say, before
// anything is allocated for their pixels or samples, and the refusal names the file and the
// limit. A sound whose length only decoding tells (Ogg) stops decoding at the limit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/decode_limits.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"
#include "engine/render/sprite.h"
#include "support/audio_sound_files.h"
#include "support/temp_dir.h"

namespace {

using audio_test::Sine;
using audio_test::WriteBytes;
using audio_test::WriteSoundFile;
using test_support::TempDir;
using ::testing::AllOf;
using ::testing::HasSubstr;

std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The signature and an IHDR chunk claiming `width` x `height`, then a little junk: all a
// decoder needs to believe in the picture's size.
std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += BigEndian(13) + "IHDR" + BigEndian(width) + BigEndian(height);
    png += std::string("\x08\x06\x00\x00\x00", 5) + BigEndian(0);  // 8-bit RGBA, CRC not checked here
    png += std::string(32, '\0');
    return png;
}

struct PictureCase {
    const char* name;
    std::uint32_t width, height;
    bool refused;
};

class PictureLimit : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureLimit, IsCheckedFromTheHeader) {
    const PictureCase& c = GetParam();
    TempDir dir;
    const auto file = dir / (std::string(c.name) + ".png");
    WriteBytes(file, PngHeaderClaiming(c.width, c.height));
    if (!c.refused) {
        auto sprite = engine::Sprite::Load(file);
        EXPECT_EQ(sprite->width(), static_cast<int>(c.width));
        EXPECT_FALSE(sprite->decoded());
        return;
    }
    try {
        engine::Sprite::Load(file);
        FAIL() << "a picture claiming " << c.width << "x" << c.height << " was accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(file.string()), HasSubstr("8192x8192"),
                                    HasSubstr(std::to_string(c.width) + "x" + std::to_string(c.height))));
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, PictureLimit,
                         ::testing::Values(PictureCase{"bomb_60000", 60000, 60000, true},
                                           PictureCase{"one_too_wide", 8193, 16, true},
                                           PictureCase{"one_too_tall", 16, 8193, true},
                                           PictureCase{"at_the_limit", 8192, 8192, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClipCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
    const char* limit;  // what the refusal names
};

void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipLimit : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipLimit, IsRefusedAtOpenNamingTheFileAndTheLimit) {
    const ClipCase& c = GetParam();
    TempDir dir;
    const auto file = dir / (std::string(c.name) + ".wav");
    c.write(file);
    try {
        engine::AudioClip::Open(file, "Sounds/limit");
        FAIL() << "the clip was accepted";
    } catch (const engine::AudioError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(file.string()), HasSubstr(c.limit)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ClipLimit,
    ::testing::Values(
        // Ten minutes and a second at a low rate: a small file with a long header length.
        ClipCase{"eleven_minutes",
                 [](const auto& file) {
                     WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000, Sine(601, 1, 1000, 50));
                 },
                 "10 minutes"},
        ClipCase{"huge_rate",
                 [](const auto& file) {
                     WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000000,
                                    Sine(0.01, 1, 1000000));
                 },
                 "384000 Hz"},
        // A sparse file past the size limit: refused from its size, never read.
        ClipCase{"fifty_one_megabytes",
                 [](const auto& file) {
                     WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, Sine(0.1, 1, 8000));
                     ASSERT_EQ(::truncate(file.c_str(), 51 * 1024 * 1024), 0);
                 },
                 "50 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLimit, AnOggLongerThanTheLimitStopsDecodingThere) {
    TempDir dir;
    const auto file = dir / "long.ogg";
    // A low rate keeps the fixture small; an Ogg's length is known only once decoded. libvorbis
    // takes the samples a second at a time (one long write overruns it).
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 8000;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    const std::vector<float> second = Sine(1, 1, 8000, 50, 0.1f);
    for (int s = 0; s < 605; ++s) ASSERT_EQ(sf_writef_float(out, second.data(), 8000), 8000);
    sf_close(out);
    auto clip = engine::AudioClip::Open(file, "Sounds/long");
    try {
        clip->EnsureDecoded();
        FAIL() << "a clip of 605 s was decoded";
    } catch (const engine::AudioError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(file.string()), HasSubstr("10 minutes")));
    }
    EXPECT_FALSE(clip->decoded());
    EXPECT_TRUE(clip->data().empty());
}

TEST(ClipLimit, ASoundJustUnderTheLimitsIsKept) {
    TempDir dir;
    const auto file = dir / "long_enough.wav";
    WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000, Sine(599, 1, 1000, 50));
    auto clip = engine::AudioClip::Open(file, "Sounds/long_enough");
    clip->EnsureDecoded();
    EXPECT_NEAR(clip->length(), 599, 0.01);
}

}  // namespace
