/*
 * Checks MeasureLoudness, LoudnessMeter and GainToTargetDb against sines whose levels can be
 * worked out by hand, so no recorded audio is needed. Tone makes the signal, the meter turns it
 * into an integrated loudness and a true peak, and the gain tests start from such a pair of
 * numbers. Silence and input that cannot be measured are covered too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_error.h"
#include "engine/audio/loudness_meter.h"

namespace {

using engine::AudioError;
using engine::GainToTargetDb;
using engine::Loudness;
using engine::LoudnessMeter;
using engine::MeasureLoudness;

// `seconds` of a sine on every channel, starting at `phase` radians.
std::vector<float> Tone(double hz, double amplitude, int channels, int rate, double seconds,
                        double phase = 0) {
    // The same sample goes to each channel, interleaved, so adding channels can change the
    // loudness but not the peak.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto s = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate + phase));
        for (int c = 0; c < channels; ++c) out[i * channels + c] = s;
    }
    return out;
}

struct ToneCase {
    const char* name;
    int channels;
    int rate;
    double seconds;
    double amplitude;
    double lufs;  // a 1 kHz sine of amplitude 1 on left and right reads 0 LUFS
    double dbtp;
};

std::ostream& operator<<(std::ostream& out, const ToneCase& c) {
    return out << c.name;
}

class LoudnessOfATone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(LoudnessOfATone, MatchesTheReferenceLevel) {
    const ToneCase& c = GetParam();
    const Loudness l =
        MeasureLoudness(Tone(1000, c.amplitude, c.channels, c.rate, c.seconds), c.channels, c.rate);
    EXPECT_NEAR(l.integratedLufs, c.lufs, 0.1);
    EXPECT_NEAR(l.truePeakDbtp, c.dbtp, 0.1);
}

// An amplitude of 0.1 is 20 * log10(0.1) = -20 dB and 0.5 is -6.02 dB. Mono reads the same as
// stereo, as if it were played on both sides. Six channels add up to 2.91 times the power of the
// stereo pair, 4.64 dB more, while the true peak does not add up across channels and stays at -20.
INSTANTIATE_TEST_SUITE_P(Layouts, LoudnessOfATone,
                         ::testing::Values(ToneCase{"mono_48k", 1, 48000, 3.0, 0.1, -20.0, -20.0},
                                           ToneCase{"stereo_48k", 2, 48000, 3.0, 0.1, -20.0, -20.0},
                                           ToneCase{"stereo_44k1_full_scale", 2, 44100, 2.0, 1.0, 0.0, 0.0},
                                           ToneCase{"mono_22k05", 1, 22050, 2.0, 0.5, -6.02, -6.02},
                                           ToneCase{"six_channels_96k", 6, 96000, 1.0, 0.1, -15.36, -20.0},
                                           // Shorter than a gating block: measured over its own length, so a
                                           // short pop reads as loud as the same tone held.
                                           ToneCase{"stereo_150ms", 2, 48000, 0.15, 0.1, -20.0, -20.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoudnessMeter, TruePeakFindsThePeakBetweenSamples) {
    // A quarter-rate sine shifted by 45 degrees: every sample is at 0.707 of the peak.
    const std::vector<float> tone = Tone(12000, 1.0, 1, 48000, 1.0, std::numbers::pi / 4);
    float samplePeak = 0;
    for (float s : tone) samplePeak = std::max(samplePeak, std::abs(s));
    // Guards the premise: four samples per cycle, at 45, 135, 225 and 315 degrees, all have a size
    // of 0.707, so a meter that looked at samples alone would report -3.01.
    ASSERT_NEAR(20 * std::log10(samplePeak), -3.01, 0.05);
    EXPECT_NEAR(MeasureLoudness(tone, 1, 48000).truePeakDbtp, 0.0, 0.3);
}

TEST(LoudnessMeter, PiecesAddUpToTheWhole) {
    const std::vector<float> tone = Tone(440, 0.3, 2, 48000, 2.0);
    LoudnessMeter meter(2, 48000);
    // Steps by 1000 whole frames of 2 samples, since Add refuses a piece that splits a frame. The
    // meter has to carry its state from one piece to the next to match the single pass.
    for (std::size_t at = 0; at < tone.size(); at += 2 * 1000) {
        const std::size_t n = std::min<std::size_t>(2 * 1000, tone.size() - at);
        meter.Add(std::span(tone).subspan(at, n));
    }
    const Loudness whole = MeasureLoudness(tone, 2, 48000);
    EXPECT_DOUBLE_EQ(meter.Result().integratedLufs, whole.integratedLufs);
    EXPECT_DOUBLE_EQ(meter.Result().truePeakDbtp, whole.truePeakDbtp);
}

TEST(LoudnessMeter, SilenceHasNoLoudnessAndNeedsNoGain) {
    for (double seconds : {0.0, 0.1, 2.0}) {
        const Loudness l =
            MeasureLoudness(std::vector<float>(static_cast<std::size_t>(seconds * 48000)), 1, 48000);
        EXPECT_TRUE(std::isinf(l.integratedLufs) && l.integratedLufs < 0) << seconds;
        EXPECT_TRUE(std::isinf(l.truePeakDbtp) && l.truePeakDbtp < 0) << seconds;
        // Subtracting minus infinity from the target would ask for infinite gain, so silence gets
        // exactly 0. The 0.0 s case passes an empty vector.
        EXPECT_EQ(GainToTargetDb(l), 0.0) << seconds;
    }
}

TEST(LoudnessMeter, RefusesWhatItCannotMeasure) {
    EXPECT_THROW(LoudnessMeter(0, 48000), AudioError);
    EXPECT_THROW(LoudnessMeter(2, 0), AudioError);
    LoudnessMeter meter(2, 48000);
    const std::vector<float> oddSamples(3);
    EXPECT_THAT([&] { meter.Add(oddSamples); }, ::testing::ThrowsMessage<AudioError>(
                                                    ::testing::HasSubstr("not a whole number of 2-channel")));
}

TEST(GainToTarget, ReachesTheTargetUnlessThePeakWouldPassTheCeiling) {
    struct Case {
        Loudness measured;
        double gainDb;
    } cases[] = {
        {{-25.0, -10.0}, 9.0},  // quiet: raised to -16, peak ends at -1
        {{-25.0, -5.0}, 4.0},   // quiet but peaky: raised until the peak reaches -1
        {{-7.0, -0.5}, -9.0},   // loud: lowered to -16
        {{-16.0, -3.0}, 0.0},   // already there
        {{-16.0, 0.5}, -1.5},   // at the target but over the ceiling
    };
    // The expected gain is the smaller of target minus loudness and ceiling minus peak, with
    // defaults of -16 and -1. For {-25, -5} that is min(9, 4) = 4, for {-16, 0.5} it is min(0,
    // -1.5) = -1.5.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(GainToTargetDb(c.measured), c.gainDb)
            << c.measured.integratedLufs << " LUFS, " << c.measured.truePeakDbtp << " dBTP";
    }
    // With an explicit target the same rule gives min(-23 + 30, -2 + 20) = 7.
    EXPECT_DOUBLE_EQ(GainToTargetDb({-30.0, -20.0}, {-23.0, -2.0}), 7.0);
}

}  // namespace
