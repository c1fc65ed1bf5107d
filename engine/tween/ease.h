#pragma once

namespace engine {

// Easing curves map a tween's time fraction (0..1) to a progress fraction. Every curve is 0 at
// t=0 and exactly 1 at t=1; OutBack overshoots past 1 on the way.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    InOutSine,
    OutBack,
    // A fast rise that settles at 1: 1-(1-t)^4. Most of the change happens in the first third,
    // which reads as a flash when an icon pulses up to its peak scale.
    OutFlash,
};

// Progress for time fraction t; t is clamped to 0..1 so callers never see values past the ends.
float Evaluate(Ease ease, float t);

}  // namespace engine
