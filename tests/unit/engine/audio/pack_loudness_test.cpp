/*
 * Measures the shipped .ogg sounds and checks that they sit close to the default loudness target
 * and to each other. MeasureShippedPack decodes and measures the files; the test then looks at the
 * true peak of each clip and at the loudness of the two extremes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness_meter.h"

namespace {

namespace fs = std::filesystem;

struct Measured {
    std::string clip;
    engine::Loudness loudness;
};

// Every sound of the board under assets/Sounds, measured with the app's own meter. The
// interface click (Sounds/UI) is not one of them: it keeps a plain peak level.
std::vector<Measured> MeasureShippedPack() {
    const fs::path sounds = fs::path(HONKAROO_SOURCE_ASSETS) / "Sounds";
    std::vector<Measured> out;
    for (const auto& entry : fs::recursive_directory_iterator(sounds)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || file.extension() != ".ogg") continue;
        // Looks at the immediate parent folder, so a file in a folder deeper below UI would still
        // be measured.
        if (file.parent_path().filename() == "UI") continue;
        auto clip = engine::AudioClip::Open(file, file.filename().string());
        // Decoded first, so that data() has the samples to measure.
        clip->EnsureDecoded();
        out.push_back({fs::relative(file, sounds).string(),
                       engine::MeasureLoudness(clip->data(), clip->channels(), clip->frequency())});
    }
    return out;
}

TEST(ShippedPack, EveryClipIsEquallyLoudWithItsTruePeakUnderTheCeiling) {
    const std::vector<Measured> pack = MeasureShippedPack();
    // Has to be fatal: minmax_element on an empty vector returns end(), which must not be
    // dereferenced below.
    ASSERT_GE(pack.size(), 50u) << "the pack under " << HONKAROO_SOURCE_ASSETS << "/Sounds was not found";

    const engine::LoudnessTarget target;
    for (const Measured& m : pack) {
        EXPECT_LE(m.loudness.truePeakDbtp, target.maxTruePeakDbtp) << m.clip;
    }
    const auto [quietest, loudest] = std::minmax_element(
        pack.begin(), pack.end(),
        [](const auto& a, const auto& b) { return a.loudness.integratedLufs < b.loudness.integratedLufs; });
    // The other clips lie between these two, so checking the extremes is enough. The spread needs
    // its own limit: staying within 2 of the target would by itself let two clips differ by 4.
    EXPECT_LE(loudest->loudness.integratedLufs - quietest->loudness.integratedLufs, 2.0)
        << "quietest " << quietest->clip << " at " << quietest->loudness.integratedLufs << " LUFS, loudest "
        << loudest->clip << " at " << loudest->loudness.integratedLufs << " LUFS";
    EXPECT_NEAR(quietest->loudness.integratedLufs, target.integratedLufs, 2.0) << quietest->clip;
    EXPECT_NEAR(loudest->loudness.integratedLufs, target.integratedLufs, 2.0) << loudest->clip;
}

}  // namespace
