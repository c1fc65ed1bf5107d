#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

// Background work due at `at` on the unscaled clock, which may be done up to `slack` seconds
// late so that it shares a wake with other work.
struct WakeDue {
    double at = 0;
    double slack = 0;
};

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
    void WakeAt(double unscaledTime) { wakes_.push_back({unscaledTime, 0}); }
    const std::vector<WakeDue>& wakes() const { return wakes_; }

    // Stands for "the next frame" among due times.
    static constexpr double kNow = std::numeric_limits<double>::lowest();

    // The earlier of two due times, either of which may be missing.
    static std::optional<double> Earliest(std::optional<double> a, std::optional<double> b) {
        if (!a) return b;
        if (!b) return a;
        return std::min(*a, *b);
    }

    // When to wake for background work due at `dues`, each delayed by at most its own slack
    // or `minSlack`, whichever is more: at the latest due that comes before any of them runs
    // out of slack, so dues close together share one wake, a due alone is not delayed and none
    // runs early. Nothing for no dues.
    static std::optional<double> Coalesce(const std::vector<WakeDue>& dues, double minSlack) {
        if (dues.empty()) return std::nullopt;
        double deadline = std::numeric_limits<double>::max();
        for (const WakeDue& due : dues) deadline = std::min(deadline, due.at + std::max(due.slack, minSlack));
        std::optional<double> wake;
        for (const WakeDue& due : dues) {
            if (due.at <= deadline) wake = wake ? std::max(*wake, due.at) : due.at;
        }
        return wake;
    }

  private:
    std::optional<double> due_;
    std::vector<WakeDue> wakes_;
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
