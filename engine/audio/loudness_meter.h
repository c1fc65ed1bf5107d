#pragma once

#include <span>

namespace engine {

// EBU R128 loudness of a sound, as a listener hears it through the mixer.
struct Loudness {
    // Integrated loudness in LUFS, gated as EBU R128 gates it. A sound shorter than one
    // 400 ms gating block is measured over its own length instead (short pops and clicks
    // would otherwise have no loudness at all). -infinity for silence.
    double integratedLufs = 0;
    // The highest inter-sample peak over all channels (4x oversampled below 96 kHz), in
    // dBTP. -infinity for silence.
    double truePeakDbtp = 0;
};

// Where every sound is brought: one loudness, with the true peak kept below a ceiling.
struct LoudnessTarget {
    double integratedLufs = -16.0;
    double maxTruePeakDbtp = -1.0;
};

// Measures interleaved float PCM (full scale is 1.0) at any rate and channel count, fed in
// pieces of whole frames. Channels 1 and 2 are left and right. A mono sound is measured as
// dual mono, the same signal on both speakers, because that is how the mixer plays it
// (AudioBufferCache copies a mono clip into both channels at full level). Further channels
// follow libebur128's default layout (centre, then unused for LFE, then the surrounds).
class LoudnessMeter {
  public:
    // Throws AudioError for a channel count or rate <= 0, or one libebur128 refuses.
    LoudnessMeter(int channels, int rate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // Throws AudioError when `interleaved` is not a whole number of frames.
    void Add(std::span<const float> interleaved);
    Loudness Result() const;

  private:
    struct State;
    State* state_;
    int channels_;
    int rate_;
    long long frames_ = 0;
};

// One whole sound at once.
Loudness MeasureLoudness(std::span<const float> interleaved, int channels, int rate);

// The gain in dB that brings `measured` to the target loudness, lowered where needed so the
// true peak stays at or below the ceiling (a peaky sound ends up quieter than the target
// rather than clipped). 0 for silence, which no gain makes louder.
double GainToTargetDb(const Loudness& measured, const LoudnessTarget& target = {});

// 10^(dB/20).
double DbToLinear(double db);

}  // namespace engine
