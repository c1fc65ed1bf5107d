#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

// When the next frame is wanted, as gathered while a frame runs. Anything that moves asks for
// the next frame; anything waiting for a time (a timer, a countdown's next second, a watch's
// next look) asks for that time; what only input changes asks for nothing. A loop on the real
// clock then sleeps until the earliest of them, or until input or another thread's wake-up.
// Times are on the runtime's unscaled clock (Time::unscaledTime()).
//
// Background work waiting for a time (an ad load's end, a banner's refresh) asks for a wake
// instead: the loop wakes for it without running a frame (Runtime::Wake), and only code that
// runs on wakes (a hook added with HookRuns::InFramesAndWakes) asks for them.
class FrameSchedule {
  public:
    // Forgets the requests of the frame before; the runtime calls it as each frame begins.
    void Clear() {
        due_.reset();
        wakes_.clear();
    }
    // Forgets the wakes asked for; the runtime calls it as each wake begins.
    void ClearWakes() { wakes_.clear(); }
    // Something moves: the next frame is wanted at the frame rate.
    void Next() { At(kNow); }
    // Something falls due at `unscaledTime` (a time already past means the next frame).
    void At(double unscaledTime) { due_ = due_ ? std::min(*due_, unscaledTime) : unscaledTime; }
    // The earliest request, or nothing.
    std::optional<double> due() const { return due_; }
    // Background work falls due at `unscaledTime`.
    void WakeAt(double unscaledTime) { wakes_.push_back(unscaledTime); }
    const std::vector<double>& wakes() const { return wakes_; }

    // Stands for "the next frame" among due times.
    static constexpr double kNow = std::numeric_limits<double>::lowest();

    // The earlier of two due times, either of which may be missing.
    static std::optional<double> Earliest(std::optional<double> a, std::optional<double> b) {
        if (!a) return b;
        if (!b) return a;
        return std::min(*a, *b);
    }

    // When to wake for background work due at `dues`, each delayed by at most `slack`: at the
    // latest of the dues within `slack` of the earliest, so dues close together share one wake
    // and none runs early. Nothing for no dues.
    static std::optional<double> Coalesce(const std::vector<double>& dues, double slack) {
        if (dues.empty()) return std::nullopt;
        const double earliest = *std::min_element(dues.begin(), dues.end());
        double wake = earliest;
        for (double due : dues) {
            if (due <= earliest + slack) wake = std::max(wake, due);
        }
        return wake;
    }

  private:
    std::optional<double> due_;
    std::vector<double> wakes_;
};

// Asks the current runtime's schedule for a frame: from behaviours and frame hooks.
struct FrameRequest {
    // The next frame, at the frame rate.
    static void Next();
    // A frame at `unscaledTime` on the runtime's unscaled clock.
    static void At(double unscaledTime);
    // A frame `seconds` of real time from now.
    static void In(double seconds);
};

// Asks the current runtime's schedule for a wake: from hooks that run on wakes.
struct WakeRequest {
    // A wake at `unscaledTime` on the runtime's unscaled clock.
    static void At(double unscaledTime);
};

}  // namespace engine
