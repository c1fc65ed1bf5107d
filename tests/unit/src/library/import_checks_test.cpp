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
using audio_test::TempDir;
using audio_test::WriteSoundFile;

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

}  // namespace
