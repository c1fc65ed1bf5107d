// Added sounds are levelled with the pack's meter: whatever level a file comes in at, its clip
// plays within 2 LU of the pack's loudness, its true peak under the ceiling.

#include "library/import_checks.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "engine/audio/loudness_meter.h"
#include "support/audio_sound_files.h"

namespace {

using audio_test::Sine;
using audio_test::WriteSoundFile;
using test_support::TempDir;

TEST(LibraryImportChecksTest, QuietAndLoudFilesPlayAtThePacksLoudness) {
    TempDir dir;
    services::SoundLibrary library(dir / "data", LibraryImportChecks());
    const engine::LoudnessTarget target;
    for (const float amplitude : {0.02f, 0.3f, 0.95f}) {
        const auto file = dir / ("tone-" + std::to_string(amplitude) + ".wav");
        WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000,
                       Sine(1.5, 2, 48000, 440 + 100 * amplitude, amplitude));
        const auto outcome = library.AddFile(file);
        ASSERT_EQ(outcome.kind, services::ImportOutcome::Kind::Added) << outcome.reason;
        ASSERT_TRUE(outcome.sound.gainDb) << "every added sound is measured";

        auto clip = engine::AudioClip::Open(library.FileOf(outcome.sound), "sounds/" + outcome.sound.file);
        clip->SetDecodeGain(static_cast<float>(engine::DbToLinear(*outcome.sound.gainDb)));
        clip->EnsureDecoded();
        const engine::Loudness heard =
            engine::MeasureLoudness(clip->data(), clip->channels(), clip->frequency());
        EXPECT_NEAR(heard.integratedLufs, target.integratedLufs, 2.0) << "amplitude " << amplitude;
        EXPECT_LE(heard.truePeakDbtp, target.maxTruePeakDbtp + 0.1) << "amplitude " << amplitude;
    }
}

TEST(LibraryImportChecksTest, SoundsBeyondTheDecodeLimitsAreRefusedNamingTheLimit) {
    TempDir dir;
    services::SoundLibrary library(dir / "data", LibraryImportChecks());
    // Eleven minutes at a low rate, so the file stays small.
    const auto tooLong = dir / "long.wav";
    WriteSoundFile(tooLong, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1000, Sine(11 * 60, 1, 1000));
    // A short sound in a file grown past the size limit (the header still says one second).
    const auto tooLarge = dir / "large.wav";
    WriteSoundFile(tooLarge, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, Sine(1, 1, 8000));
    std::filesystem::resize_file(tooLarge, 51 * 1024 * 1024);

    const auto longOutcome = library.AddFile(tooLong);
    EXPECT_EQ(longOutcome.kind, services::ImportOutcome::Kind::Refused);
    EXPECT_EQ(longOutcome.reason, "it lasts 660 s, beyond the limit of 10 minutes for a sound");
    const auto largeOutcome = library.AddFile(tooLarge);
    EXPECT_EQ(largeOutcome.kind, services::ImportOutcome::Kind::Refused);
    EXPECT_EQ(largeOutcome.reason, "the file is 53477376 bytes, beyond the limit of 50 MB for a sound");
    EXPECT_TRUE(library.sounds().empty());
}

}  // namespace
