/*
 * Checks what comes out of a headless AudioSystem: how many frames a run of Render calls yields,
 * the in-memory capture, and WAV files written while rendering. Files are read back by a small
 * parser in the tests rather than by engine code, so a mistake in the writer cannot cancel itself
 * out in the reader. The in-memory capture is the reference that file samples are compared with. A
 * WAV has to be finished, by StopCapture, a new StartCapture or the destruction of its owner,
 * before it is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_error.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_writer.h"
#include "support/audio_sound_files.h"
#include "support/audio_test_support.h"
#include "support/temp_dir.h"

namespace {

using audio_test::ConstantClip;
using audio_test::HeadlessOptions;
using engine::AudioSystem;
using engine::WavSampleFormat;
using test_support::TempDir;

struct ClockCase {
    const char* name;
    double step;  // seconds per Render call
    int calls;
    int periodFrames;
};
std::ostream& operator<<(std::ostream& out, const ClockCase& c) {
    return out << c.name;
}

class RenderClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(RenderClock, RendersWholePeriodsAndCarriesTheRest) {
    const ClockCase& c = GetParam();
    auto options = HeadlessOptions();
    options.periodFrames = c.periodFrames;
    AudioSystem audio(options);
    for (int i = 0; i < c.calls; ++i) audio.Render(c.step);

    // Nothing is lost to per-call rounding: the rendered length is the clock's length
    // rounded down to whole periods.
    const double clockFrames = c.step * c.calls * AudioSystem::kSampleRate;
    // The 1e-9 keeps a quotient that should be whole from being floored one period short: 600
    // steps of 1/60 s make 480000 frames, exactly 1875 periods of 256, but the double may land
    // just below 1875.
    const auto expected =
        static_cast<std::int64_t>(std::floor(clockFrames / c.periodFrames + 1e-9)) * c.periodFrames;
    EXPECT_EQ(audio.renderedFrames(), expected);
    EXPECT_EQ(audio.renderedFrames() % c.periodFrames, 0);
    EXPECT_EQ(audio.captured().size(), static_cast<std::size_t>(audio.renderedFrames()) * 2);
}

INSTANTIATE_TEST_SUITE_P(Steps, RenderClock,
                         ::testing::Values(ClockCase{"frames_at_60hz", 1 / 60.0, 600, 256},
                                           ClockCase{"frames_at_144hz", 1 / 144.0, 1000, 256},
                                           ClockCase{"millisecond_ticks", 0.001, 5000, 256},
                                           ClockCase{"shorter_than_a_period", 0.002, 3, 256},
                                           ClockCase{"large_steps", 0.25, 8, 256},
                                           ClockCase{"other_period", 1 / 30.0, 90, 480},
                                           ClockCase{"single_frame_periods", 0.0007, 11, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderClock, IgnoresTimeThatDoesNotMoveForward) {
    AudioSystem audio(HeadlessOptions());
    audio.Render(0);
    audio.Render(-1);
    audio.Render(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(audio.renderedFrames(), 0);
    // A full second still gives 187 periods, 47872 frames, so the calls above left nothing behind:
    // a remembered -1 would cancel this second, and a NaN added to a running clock would spoil
    // each later sum.
    audio.Render(1.0);
    EXPECT_EQ(audio.renderedFrames(), 48000 / 256 * 256);
}

TEST(MemoryCapture, IsOffUnlessAskedFor) {
    auto options = HeadlessOptions();
    // Turns off the in-memory copy alone; frames are still rendered and counted.
    options.captureToMemory = false;
    AudioSystem audio(options);
    audio.Render(0.1);
    EXPECT_GT(audio.renderedFrames(), 0);
    EXPECT_TRUE(audio.captured().empty());
}

// What a WAV header says, read back byte by byte.
struct WavFile {
    std::string riff, wave;
    std::uint32_t riffSize = 0;
    std::uint16_t formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
    std::uint32_t sampleRate = 0, byteRate = 0;
    std::uint32_t dataSize = 0;
    std::vector<char> data;
    std::size_t fileSize = 0;
};

// Reads a little-endian unsigned value from its last byte down, so 80 BB 00 00 gives 0xBB80,
// 48000. The cast to unsigned char stops a byte above 0x7F from sign-extending over the higher
// bits, and at() throws when the range runs past the end.
std::uint32_t Le(const std::vector<char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return v;
}

WavFile ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile wav;
    wav.fileSize = b.size();
    wav.riff.assign(b.begin(), b.begin() + 4);
    wav.riffSize = Le(b, 4, 4);
    wav.wave.assign(b.begin() + 8, b.begin() + 12);
    // Walk the chunks; fmt and data are required, others (fact) are skipped.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const std::uint32_t size = Le(b, at + 4, 4);
        if (id == "fmt ") {
            wav.formatTag = static_cast<std::uint16_t>(Le(b, at + 8, 2));
            wav.channels = static_cast<std::uint16_t>(Le(b, at + 10, 2));
            wav.sampleRate = Le(b, at + 12, 4);
            wav.byteRate = Le(b, at + 16, 4);
            wav.blockAlign = static_cast<std::uint16_t>(Le(b, at + 20, 2));
            wav.bitsPerSample = static_cast<std::uint16_t>(Le(b, at + 22, 2));
        } else if (id == "data") {
            // The header's claim and the bytes really present are kept apart, so a file cut short
            // shows up as data.size() differing from dataSize.
            wav.dataSize = size;
            wav.data.assign(
                b.begin() + static_cast<std::ptrdiff_t>(at + 8),
                b.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(b.size(), at + 8 + size)));
        }
        // Chunks are padded to an even length and the pad byte is not counted in the size, so a
        // 5-byte chunk moves on by 8 + 5 + 1.
        at += 8 + size + (size & 1);
    }
    return wav;
}

// Decodes one interleaved sample, so index 2 * n is the left one of stereo frame n. Tag 3 is IEEE
// float, whose bits are copied with memcpy to keep to the aliasing rules; otherwise 16-bit PCM is
// assumed and divided by 32767, the value the writer stores for 1.0.
float SampleAt(const WavFile& wav, std::size_t index) {
    if (wav.formatTag == 3) {
        const std::uint32_t bits = Le(wav.data, index * 4, 4);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    return static_cast<float>(static_cast<std::int16_t>(Le(wav.data, index * 2, 2))) / 32767.0f;
}

struct WavCase {
    const char* name;
    WavSampleFormat format;
    std::uint16_t formatTag;
    std::uint16_t bits;
    float tolerance;
};
std::ostream& operator<<(std::ostream& out, const WavCase& c) {
    return out << c.name;
}

class WavCapture : public audio_test::HeadlessAudio, public ::testing::WithParamInterface<WavCase> {
  protected:
    // Replaces the fixture's audio with a system that writes the format under test. This has to
    // happen before a capture starts, as the format is an option given at construction.
    void SetUp() override {
        auto options = HeadlessOptions(&warnings);
        options.captureFormat = GetParam().format;
        audio = std::make_unique<AudioSystem>(options);
    }

    // Expects a finished header that agrees with itself, with the case and with the given frame
    // count. For 16-bit stereo the block is 2 * 16 / 8 = 4 bytes and the byte rate 192000; for
    // float they are 8 and 384000. The RIFF size leaves out the 8 bytes of its own tag and size
    // field.
    void ExpectValidWav(const WavFile& wav, std::int64_t frames) {
        const WavCase& c = GetParam();
        EXPECT_EQ(wav.riff, "RIFF");
        EXPECT_EQ(wav.wave, "WAVE");
        EXPECT_EQ(wav.riffSize, wav.fileSize - 8);
        EXPECT_EQ(wav.formatTag, c.formatTag);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.sampleRate, 48000u);
        EXPECT_EQ(wav.bitsPerSample, c.bits);
        EXPECT_EQ(wav.blockAlign, 2 * c.bits / 8);
        EXPECT_EQ(wav.byteRate, 48000u * wav.blockAlign);
        EXPECT_EQ(wav.dataSize, static_cast<std::uint32_t>(frames) * wav.blockAlign);
        EXPECT_EQ(wav.data.size(), wav.dataSize);
    }

    TempDir dir;
};

TEST_P(WavCapture, HoldsExactlyWhatWasRenderedWhileCapturing) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(0.2, 2, 0.5f, -0.25f));
    RenderSeconds(0.05);
    const std::int64_t startedAt = rendered();
    const auto file = dir / "take.wav";
    audio->StartCapture(file);
    voice->Play();
    // Longer than the 0.2 s clip, so the file holds both the sound and the silence after it.
    RenderSeconds(0.3337);
    const std::int64_t frames = rendered() - startedAt;
    audio->StopCapture();
    EXPECT_FALSE(audio->capturing());
    RenderSeconds(0.1);  // not captured any more

    const WavFile wav = ReadWav(file);
    ExpectValidWav(wav, frames);
    ASSERT_EQ(wav.data.size(), static_cast<std::size_t>(frames) * wav.blockAlign);
    float worst = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i) {
        // The in-memory capture began with the first rendered frame and the file at startedAt, so
        // the file's samples are found two floats per frame further on.
        const float expected = audio->captured()[static_cast<std::size_t>(startedAt) * 2 + i];
        worst = std::max(worst, std::fabs(SampleAt(wav, i) - expected));
    }
    EXPECT_LE(worst, GetParam().tolerance);
    // Nothing was rendered between StartCapture and Play, so the clip's first frame is the file's
    // first frame.
    EXPECT_NEAR(SampleAt(wav, 0), 0.5f, GetParam().tolerance);
    EXPECT_NEAR(SampleAt(wav, 1), -0.25f, GetParam().tolerance);

    // libsndfile agrees it is a well-formed stereo 48 kHz file of that length.
    SF_INFO info{};
    SNDFILE* check = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(check, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.frames, frames);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    sf_close(check);
}

TEST_P(WavCapture, IsFinishedWhenTheSystemIsDestroyed) {
    const auto file = dir / "unfinished.wav";
    audio->StartCapture(file);
    RenderSeconds(0.5);
    // Read before reset(), as the system that counts the frames is gone afterwards.
    const std::int64_t frames = rendered();
    audio.reset();
    ExpectValidWav(ReadWav(file), frames);
}

TEST_P(WavCapture, StartingAgainFinishesThePreviousFile) {
    const auto first = dir / "first.wav";
    const auto second = dir / "second.wav";
    audio->StartCapture(first);
    RenderSeconds(0.2);
    const std::int64_t firstFrames = rendered();
    // No StopCapture first: frames before this call belong to the first file and later ones to the
    // second, with none lost or written twice.
    audio->StartCapture(second);
    RenderSeconds(0.1);
    audio->StopCapture();
    ExpectValidWav(ReadWav(first), firstFrames);
    ExpectValidWav(ReadWav(second), rendered() - firstFrames);
}

TEST_P(WavCapture, AnEmptyCaptureIsAValidEmptyFile) {
    const auto file = dir / "nothing.wav";
    audio->StartCapture(file);
    audio->StopCapture();
    audio->StopCapture();  // a second stop is harmless
    ExpectValidWav(ReadWav(file), 0);
}

// Float samples must come back exactly, so their tolerance is 0. With 16 bits, 0.5 is stored as
// 16384 and read as 0.500015, within one step of 1/32767.
INSTANTIATE_TEST_SUITE_P(Formats, WavCapture,
                         ::testing::Values(WavCase{"float32", WavSampleFormat::Float32, 3, 32, 0.0f},
                                           WavCase{"pcm16", WavSampleFormat::Pcm16, 1, 16, 1.0f / 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavCaptureError, AnUncreatableFileIsAnErrorNamingIt) {
    AudioSystem audio(HeadlessOptions());
    TempDir dir;
    const auto file = dir / "no-such-folder" / "take.wav";
    try {
        audio.StartCapture(file);
        FAIL() << "expected AudioError";
    } catch (const engine::AudioError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(file.string()));
    }
    EXPECT_FALSE(audio.capturing());
    audio.Render(0.1);  // still renders
    EXPECT_GT(audio.renderedFrames(), 0);
}

}  // namespace

namespace {

TEST(WavWriter, SixteenBitSamplesClampInsteadOfWrappingAround) {
    TempDir dir;
    const auto file = dir / "loud.wav";
    {
        // The inner scope destroys the writer, which finishes the file before it is read.
        engine::WavWriter writer(file, 2, 48000, WavSampleFormat::Pcm16);
        const std::vector<float> samples = {1.5f, -1.5f, 0.5f, -0.5f, 1.0f, -1.0f};
        writer.Write(samples);
        EXPECT_EQ(writer.framesWritten(), 3);
    }
    const WavFile wav = ReadWav(file);
    ASSERT_EQ(wav.data.size(), 12u);
    std::vector<int> values;
    for (std::size_t i = 0; i < 6; ++i) values.push_back(static_cast<std::int16_t>(Le(wav.data, i * 2, 2)));
    // 1.5 and -1.5 stop at full scale; wrapped to 16 bits, 1.5 * 32767 = 49150 would come back as
    // -16386. 0.5 * 32767 = 16383.5 becomes 16384.
    EXPECT_THAT(values, ::testing::ElementsAre(32767, -32767, 16384, -16384, 32767, -32767));
}

}  // namespace
