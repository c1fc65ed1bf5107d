/*
 * Feeds interleaved float samples to libebur128 and reads back integrated loudness and true peak,
 * then works out the gain that brings a sound to a target. Add() may be called repeatedly, and the
 * frame count it keeps decides in Result() whether the gated measurement or a plain window over
 * the whole sound is used.
 */
#include "engine/audio/loudness_meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_error.h"

namespace engine {
namespace {

constexpr unsigned long kGatingBlockMs = 400;

// Zero has no logarithm to give, so silence is mapped explicitly to -infinity, which
// GainToTargetDb() later recognises.
double ToDb(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

}  // namespace

struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;
};

LoudnessMeter::LoudnessMeter(int channels, int rate) : state_(new State), channels_(channels), rate_(rate) {
    if (channels <= 0 || rate <= 0) {
        // The destructor does not run when a constructor throws, so state_ has to be deleted by
        // hand on both failure paths.
        delete state_;
        throw AudioError("cannot measure loudness of " + std::to_string(channels) + " channels at " +
                         std::to_string(rate) + " Hz");
    }
    state_->meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                                 EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (state_->meter == nullptr) {
        delete state_;
        throw AudioError("libebur128 cannot measure " + std::to_string(channels) + " channels at " +
                         std::to_string(rate) + " Hz");
    }
    if (channels == 1) ebur128_set_channel(state_->meter, 0, EBUR128_DUAL_MONO);
}

LoudnessMeter::~LoudnessMeter() {
    ebur128_destroy(&state_->meter);
    delete state_;
}

void LoudnessMeter::Add(std::span<const float> interleaved) {
    if (interleaved.size() % static_cast<std::size_t>(channels_) != 0) {
        throw AudioError("cannot measure loudness of " + std::to_string(interleaved.size()) +
                         " samples: not a whole number of " + std::to_string(channels_) + "-channel frames");
    }
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels_);
    if (frames == 0) return;
    if (ebur128_add_frames_float(state_->meter, interleaved.data(), frames) != EBUR128_SUCCESS) {
        throw AudioError("libebur128 refused " + std::to_string(frames) + " frames");
    }
    // Counted only after libebur128 accepted the frames, since Result() picks its method by this
    // total.
    frames_ += static_cast<long long>(frames);
}

Loudness LoudnessMeter::Result() const {
    Loudness result;
    double peak = 0;
    for (int c = 0; c < channels_; ++c) {
        double channelPeak = 0;
        ebur128_true_peak(state_->meter, static_cast<unsigned>(c), &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    result.truePeakDbtp = ToDb(peak);

    // At 48000 Hz this is 48000 * 400 / 1000 = 19200 frames.
    const long long blockFrames = static_cast<long long>(rate_) * kGatingBlockMs / 1000;
    if (frames_ >= blockFrames) {
        double lufs = 0;
        ebur128_loudness_global(state_->meter, &lufs);
        result.integratedLufs = lufs;
        return result;
    }
    // Shorter than one gating block: libebur128 has no block to gate. The energy of the
    // whole sound, K-weighted, over its own length is the loudness a listener hears of it.
    if (frames_ == 0) {
        result.integratedLufs = -std::numeric_limits<double>::infinity();
        return result;
    }
    // 4800 frames at 48000 Hz give a 100 ms window. Very short sounds would round down to 0 ms, so
    // at least 1 ms is asked for: 10 frames still get a window.
    const auto windowMs = static_cast<unsigned long>(std::max<long long>(1, frames_ * 1000 / rate_));
    double lufs = 0;
    ebur128_loudness_window(state_->meter, windowMs, &lufs);
    result.integratedLufs = lufs;
    return result;
}

Loudness MeasureLoudness(std::span<const float> interleaved, int channels, int rate) {
    LoudnessMeter meter(channels, rate);
    meter.Add(interleaved);
    return meter.Result();
}

double GainToTargetDb(const Loudness& measured, const LoudnessTarget& target) {
    // An infinite measurement would turn into an infinite gain below, so silence gets no change.
    if (!std::isfinite(measured.integratedLufs) || !std::isfinite(measured.truePeakDbtp)) return 0;
    const double toTarget = target.integratedLufs - measured.integratedLufs;
    const double toCeiling = target.maxTruePeakDbtp - measured.truePeakDbtp;
    // The smaller gain wins. With the default target, a sound at -20 LUFS peaking at -3 dBTP needs
    // 4 dB to reach -16 but has only 2 dB of room below -1, so it gets 2.
    return std::min(toTarget, toCeiling);
}

double DbToLinear(double db) {
    return std::pow(10.0, db / 20.0);
}

}  // namespace engine
