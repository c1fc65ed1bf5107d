/*
 * Draws uniform numbers from a seeded engine; an empty range returns min without advancing it, so
 * later draws stay the same.
 */
#include "engine/core/random.h"

#include "engine/core/runtime.h"

namespace engine {

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Both ends are inclusive here, hence the minus one: (0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(engine_);
}

float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(engine_);
}

int Random::Range(int min, int maxExclusive) {
    return Runtime::Current().random().Range(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return Runtime::Current().random().Range(min, max);
}

}  // namespace engine
