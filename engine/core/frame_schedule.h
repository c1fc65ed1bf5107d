#pragma once

#include <algorithm>
#include <limits>
#include <optional>

namespace engine {

// When the next frame is wanted, as gathered while a frame runs. Anything that moves asks for
// the next frame; anything waiting for a time (a timer, a countdown's next second, a watch's
// next look) asks for that time; what only input changes asks for nothing. A loop on the real
// clock then sleeps until the earliest of them, or until input or another thread's wake-up.
// Times are on the runtime's unscaled clock (Time::unscaledTime()).
class FrameSchedule {
  public:
    // Forgets the requests of the frame before; the runtime calls it as each frame begins.
    void Clear() { due_.reset(); }
    // Something moves: the next frame is wanted at the frame rate.
    void Next() { At(kNow); }
    // Something falls due at `unscaledTime` (a time already past means the next frame).
    void At(double unscaledTime) { due_ = due_ ? std::min(*due_, unscaledTime) : unscaledTime; }
    // The earliest request, or nothing.
    std::optional<double> due() const { return due_; }

    // Stands for "the next frame" among due times.
    static constexpr double kNow = std::numeric_limits<double>::lowest();

    // The earlier of two due times, either of which may be missing.
    static std::optional<double> Earliest(std::optional<double> a, std::optional<double> b) {
        if (!a) return b;
        if (!b) return a;
        return std::min(*a, *b);
    }

  private:
    std::optional<double> due_;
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

}  // namespace engine
