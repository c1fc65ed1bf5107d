#pragma once

// Helpers shared by the audio tests: synthesized clips, a headless system with in-memory
// capture, and ways to read levels out of the capture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace audio_test {

// A clip holding `value` in every channel of every frame (or left/right for stereo).
inline std::shared_ptr<engine::AudioClip> ConstantClip(double seconds, int channels, float left, float right,
                                                       int rate = 48000) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        samples[f * channels] = left;
        if (channels == 2) samples[f * channels + 1] = right;
    }
    return engine::AudioClip::FromSamples(std::move(samples), channels, rate, "constant");
}

inline std::shared_ptr<engine::AudioClip> ConstantClip(double seconds, float value, int channels = 1) {
    return ConstantClip(seconds, channels, value, value);
}

inline engine::AudioSystemOptions HeadlessOptions(std::vector<std::string>* warnings = nullptr) {
    engine::AudioSystemOptions options;
    options.mode = engine::AudioMode::Loopback;
    options.captureToMemory = true;
    if (warnings != nullptr) {
        options.warn = [warnings](const std::string& message) { warnings->push_back(message); };
    }
    return options;
}

// Test fixture: a headless system and frame-level views of what it rendered.
class HeadlessAudio : public ::testing::Test {
  protected:
    static constexpr int kRate = engine::AudioSystem::kSampleRate;

    std::vector<std::string> warnings;
    std::unique_ptr<engine::AudioSystem> audio =
        std::make_unique<engine::AudioSystem>(HeadlessOptions(&warnings));

    int period() const { return audio->periodFrames(); }
    std::int64_t rendered() const { return audio->renderedFrames(); }

    // Renders exactly `frames` more frames of simulated time.
    void RenderFrames(std::int64_t frames) { audio->Render(static_cast<double>(frames) / kRate); }
    void RenderSeconds(double seconds) { audio->Render(seconds); }
    static std::int64_t Frames(double seconds) { return std::llround(seconds * kRate); }

    std::int64_t capturedFrames() const { return static_cast<std::int64_t>(audio->captured().size() / 2); }

    float Sample(std::int64_t frame, int channel) const {
        return audio->captured().at(static_cast<std::size_t>(frame * 2 + channel));
    }

    // First frame at or after `from` where either channel is audible; -1 if none.
    std::int64_t FirstSoundFrom(std::int64_t from) const {
        for (std::int64_t f = from; f < capturedFrames(); ++f) {
            if (std::fabs(Sample(f, 0)) > 1e-4f || std::fabs(Sample(f, 1)) > 1e-4f) return f;
        }
        return -1;
    }

    // Last audible frame before `end` (exclusive); -1 if none.
    std::int64_t LastSoundBefore(std::int64_t end) const {
        for (std::int64_t f = std::min(end, capturedFrames()) - 1; f >= 0; --f) {
            if (std::fabs(Sample(f, 0)) > 1e-4f || std::fabs(Sample(f, 1)) > 1e-4f) return f;
        }
        return -1;
    }

    // Asserts every frame in [begin, end) holds `left`/`right` within `tolerance`, and
    // reports the first frame that does not.
    ::testing::AssertionResult LevelBetween(std::int64_t begin, std::int64_t end, float left, float right,
                                            float tolerance = 1e-3f) const {
        if (end > capturedFrames()) {
            return ::testing::AssertionFailure()
                   << "only " << capturedFrames() << " frames captured, need " << end;
        }
        for (std::int64_t f = begin; f < end; ++f) {
            if (std::fabs(Sample(f, 0) - left) > tolerance || std::fabs(Sample(f, 1) - right) > tolerance) {
                return ::testing::AssertionFailure()
                       << "frame " << f << " is (" << Sample(f, 0) << ", " << Sample(f, 1) << "), expected ("
                       << left << ", " << right << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult LevelBetween(std::int64_t begin, std::int64_t end, float level) const {
        return LevelBetween(begin, end, level, level);
    }
    ::testing::AssertionResult SilentBetween(std::int64_t begin, std::int64_t end) const {
        return LevelBetween(begin, end, 0.0f, 0.0f, 1e-6f);
    }
};

}  // namespace audio_test
