/*
 * Checks how AudioClip takes sound from files and from samples in memory. A file is written into a
 * temporary folder and opened, which gives the channels and rate; the samples follow at
 * EnsureDecoded, or earlier when an Ogg clip is asked for its length. The file has to stay in
 * place until then, because decoding reads it again. Unusable input must raise an AudioError
 * naming the file or sound and the reason, and most cases are rows of parameter tables.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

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

// The name doubles as file suffix and test name, so it must be unique and made of letters, digits
// and underscores. The row "stereo_ogg" therefore opens a file called "sound.stereo_ogg".
struct FileCase {
    const char* name;
    int format;
    int channels;
    int rate;
    bool lossless;
};

// Lets GoogleTest print a failing parameter by its name instead of as raw bytes. The decltype
// limits the template to types with a name member, and its comma expression makes the return type
// that of the stream.
template <class Case>
auto operator<<(std::ostream& out, const Case& c) -> decltype(c.name, out) {
    return out << c.name;
}

class ClipFromFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ClipFromFile, OpensTheHeaderAndDecodesOnFirstUse) {
    const FileCase& c = GetParam();
    TempDir dir;
    const auto file = dir / (std::string("sound.") + c.name);
    const std::vector<float> written = Sine(0.75, c.channels, c.rate);
    WriteSoundFile(file, c.format, c.channels, c.rate, written);

    auto clip = AudioClip::Open(file, "sounds/sound");
    EXPECT_FALSE(clip->decoded());
    // Until the decode the clip knows its layout but holds no samples.
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->resourcePath(), "sounds/sound");

    clip->EnsureDecoded();
    ASSERT_TRUE(clip->decoded());
    // The vector holds samples of all channels, so a stereo sound has half as many frames as
    // elements.
    const auto frames = static_cast<std::int64_t>(written.size()) / c.channels;
    EXPECT_EQ(clip->frames(), frames);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(frames) / c.rate);
    // Fatal because the loop below indexes the decoded data by the size of the written data.
    ASSERT_EQ(clip->data().size(), written.size());

    // Lossless formats give back the 16-bit quantized samples; Vorbis only roughly.
    const float tolerance = c.lossless ? 1.0f / 32768 : 0.05f;
    // Keeping only the largest deviation gives one check per file instead of one per sample.
    float worst = 0;
    for (std::size_t i = 0; i < written.size(); ++i)
        worst = std::max(worst, std::fabs(clip->data()[i] - written[i]));
    EXPECT_LE(worst, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ClipFromFile,
    ::testing::Values(FileCase{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, true},
                      FileCase{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000, true},
                      FileCase{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, false},
                      FileCase{"stereo_ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipFromFile, OggLengthDecodesBecauseItsHeaderCountIsAnEstimate) {
    TempDir dir;
    const auto file = dir / "estimate.ogg";
    WriteSoundFile(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, Sine(1.5, 1, 44100));

    auto clip = AudioClip::Open(file, "estimate");
    // Without this check the last line could not show that it was length() that caused the decode.
    ASSERT_FALSE(clip->decoded());
    EXPECT_NEAR(clip->length(), 1.5, 1.0 / 44100);
    EXPECT_TRUE(clip->decoded());
}

TEST(ClipFromFile, WavLengthComesFromTheHeaderWithoutDecoding) {
    TempDir dir;
    const auto file = dir / "exact.wav";
    WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, Sine(0.5, 2, 48000));

    auto clip = AudioClip::Open(file, "exact");
    // Half a second at 48000 Hz is 24000 frames; two channels double the samples, not the frames.
    EXPECT_EQ(clip->frames(), 24000);
    EXPECT_FALSE(clip->decoded());
}

struct BadFileCase {
    const char* name;
    // Where the file is to be, even if nothing is created there. A null make leaves it missing,
    // and lambdas without captures convert to the plain function pointer.
    const char* fileName;
    // Creates the fixture (or not, for a missing file).
    void (*make)(const std::filesystem::path&);
    const char* reason;  // part of libsndfile's or our explanation
};

class ClipOpenError : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(ClipOpenError, NamesTheFileAndTheReason) {
    const BadFileCase& c = GetParam();
    TempDir dir;
    const auto file = dir / c.fileName;
    if (c.make != nullptr) c.make(file);
    try {
        // Opening and decoding are chained so that a case holds whichever of the two steps refuses
        // the file.
        AudioClip::Open(file, "sounds/bad")->EnsureDecoded();
        FAIL() << "expected AudioError";
    } catch (const AudioError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
        EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
}

// The cut header passes its length, 16, explicitly: it contains NUL bytes, and a string built from
// the bare literal would stop after "RIFF" and one more byte.
INSTANTIATE_TEST_SUITE_P(
    Files, ClipOpenError,
    ::testing::Values(
        BadFileCase{"missing", "nowhere.wav", nullptr, "No such file"},
        BadFileCase{"zero_length", "empty.wav", [](const auto& f) { WriteBytes(f, ""); }, "empty (0 bytes)"},
        BadFileCase{"not_audio", "notes.ogg",
                    [](const auto& f) { WriteBytes(f, "this is a text file, not a sound\n"); },
                    "Format not recognised"},
        BadFileCase{"truncated_header", "cut.wav",
                    [](const auto& f) { WriteBytes(f, std::string("RIFF\x24\0\0\0WAVEfmt ", 16)); },
                    "No 'data' chunk"},
        BadFileCase{"no_samples", "silent.wav",
                    [](const auto& f) { WriteSoundFile(f, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, {}); },
                    "contains no samples"},
        BadFileCase{"three_channels", "surround.wav",
                    [](const auto& f) {
                        // A well-formed WAV file, so the channel count is the only reason to
                        // refuse it.
                        WriteSoundFile(f, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 44100, Sine(0.1, 3, 44100));
                    },
                    "3 channels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipDecodeError, AFileBrokenAfterOpeningFailsOnDecodeNamingIt) {
    TempDir dir;
    const auto file = dir / "changed.wav";
    WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, Sine(0.2, 1, 44100));
    auto clip = AudioClip::Open(file, "changed");
    // Overwritten between the two steps: the clip already has its layout, and the damage can only
    // show when the samples are read.
    WriteBytes(file, "garbage now");

    try {
        clip->EnsureDecoded();
        FAIL() << "expected AudioError";
    } catch (const AudioError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
    // A failed decode must not leave the clip claiming to have samples.
    EXPECT_FALSE(clip->decoded());
}

// No file is involved, so the clip counts as decoded at once. Six samples in two channels are 3
// frames, and at 8000 Hz that lasts 0.375 ms.
TEST(ClipFromSamples, KeepsTheSamplesAndLayout) {
    auto clip = AudioClip::FromSamples({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 2, 8000, "synth/beep");
    EXPECT_TRUE(clip->decoded());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 3);
    EXPECT_DOUBLE_EQ(clip->length(), 3.0 / 8000);
    EXPECT_EQ(clip->resourcePath(), "synth/beep");
    EXPECT_THAT(clip->data(), ::testing::ElementsAre(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f));
}

struct BadSamplesCase {
    const char* name;
    // Total over all channels, not frames.
    std::size_t samples;
    int channels;
    int rate;
    const char* reason;
};

class ClipFromBadSamples : public ::testing::TestWithParam<BadSamplesCase> {};

TEST_P(ClipFromBadSamples, IsAnErrorNamingTheSound) {
    const BadSamplesCase& c = GetParam();
    try {
        // The values are all an ordinary 0.1, so only the count, channels or rate can be at fault.
        AudioClip::FromSamples(std::vector<float>(c.samples, 0.1f), c.channels, c.rate, "synth/odd");
        FAIL() << "expected AudioError";
    } catch (const AudioError& e) {
        EXPECT_THAT(e.what(), HasSubstr("synth/odd"));
        EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
}

// Each row breaks one rule. Six samples in 3 channels make two whole frames, so only the channel
// count is wrong there, while 5 samples in 2 channels would leave half a frame over.
INSTANTIATE_TEST_SUITE_P(Cases, ClipFromBadSamples,
                         ::testing::Values(BadSamplesCase{"empty", 0, 1, 48000, "no samples"},
                                           BadSamplesCase{"no_channels", 4, 0, 48000, "0 channels"},
                                           BadSamplesCase{"too_many_channels", 6, 3, 48000, "3 channels"},
                                           BadSamplesCase{"bad_rate", 4, 1, 0, "sample rate"},
                                           BadSamplesCase{"partial_frame", 5, 2, 48000, "whole number"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
