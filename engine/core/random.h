#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The runtime's seeded random source; the same seed gives the same draws.
class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 0) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);

  private:
    std::mt19937_64 engine_;
};

// The current runtime's random source.
struct Random {
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
};

}  // namespace engine
