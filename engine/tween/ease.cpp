#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The classic back overshoot: about 10% past the end before settling.
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

float Evaluate(Ease ease, float t) {
    // Pin the ends so every curve hits 0 and 1 exactly, whatever its float rounding in between.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
        case Ease::OutBack: {
            const float s = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * s * s * s + kBackOvershoot * s * s;
        }
        case Ease::OutFlash:
            return 1.0f - u * u * u * u;
    }
    return t;
}

}  // namespace engine
