// Opening an Ogg Vorbis clip reads its layout from the identification header on the first
// page without libsndfile; these cases hold that reading to what libsndfile itself reports
// and check that whatever the short path does not take still fails as libsndfile says.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"
#include "support/audio_sound_files.h"
#include "support/temp_dir.h"

namespace {

using audio_test::Sine;
using audio_test::WriteBytes;
using audio_test::WriteSoundFile;
using engine::AudioClip;
using engine::AudioError;
using test_support::TempDir;
using ::testing::HasSubstr;

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LayoutCase {
    const char* name;
    int format;
    int channels;
    int rate;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class OggLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OggLayout, MatchesWhatLibsndfileReadsAndDecodesToTheSameLength) {
    const LayoutCase& c = GetParam();
    TempDir dir;
    const auto file = dir / (std::string(c.name) + ".ogg");
    WriteSoundFile(file, c.format, c.channels, c.rate, Sine(0.3, c.channels, c.rate));

    SF_INFO info{};
    SNDFILE* reference = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(reference, nullptr) << sf_strerror(nullptr);
    sf_close(reference);

    auto clip = AudioClip::Open(file, "sounds/layout");
    EXPECT_FALSE(clip->decoded());
    EXPECT_EQ(clip->channels(), info.channels);
    EXPECT_EQ(clip->frequency(), info.samplerate);
    clip->EnsureDecoded();
    EXPECT_NEAR(clip->length(), 0.3, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, OggLayout,
    ::testing::Values(LayoutCase{"vorbis_mono_8k", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000},
                      LayoutCase{"vorbis_mono_22k", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050},
                      LayoutCase{"vorbis_stereo_44k", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
                      LayoutCase{"vorbis_stereo_96k", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 96000},
                      // Not Vorbis: goes through libsndfile's own open.
                      LayoutCase{"opus_stereo_48k", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OggHeader, ThreeChannelsAreRefusedAtOpenNamingTheFile) {
    TempDir dir;
    const auto file = dir / "surround.ogg";
    WriteSoundFile(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3, 44100, Sine(0.2, 3, 44100));
    try {
        AudioClip::Open(file, "sounds/surround");
        FAIL() << "expected AudioError";
    } catch (const AudioError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
        EXPECT_THAT(e.what(), HasSubstr("3 channels"));
    }
}

// Damage the short path cannot see (past the first page) shows when the clip is decoded.
TEST(OggHeader, AStreamCutAfterItsFirstPageOpensAndFailsOnDecodeNamingTheFile) {
    TempDir dir;
    const auto file = dir / "cut.ogg";
    WriteSoundFile(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, Sine(0.5, 2, 44100));
    WriteBytes(file, ReadBytes(file).substr(0, 80));

    auto clip = AudioClip::Open(file, "sounds/cut");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    try {
        clip->EnsureDecoded();
        FAIL() << "expected AudioError";
    } catch (const AudioError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
    EXPECT_FALSE(clip->decoded());
}

// A first page that is not a Vorbis identification header goes to libsndfile, whose error
// names the file at open.
TEST(OggHeader, ADamagedIdentificationHeaderFailsAtOpenNamingTheFile) {
    TempDir dir;
    const auto file = dir / "damaged.ogg";
    WriteSoundFile(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, Sine(0.2, 1, 44100));
    std::string bytes = ReadBytes(file);
    const auto at = bytes.find("vorbis");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    WriteBytes(file, bytes);
    try {
        AudioClip::Open(file, "sounds/damaged")->EnsureDecoded();
        FAIL() << "expected AudioError";
    } catch (const AudioError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
}

}  // namespace
