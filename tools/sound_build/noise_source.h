#pragma once

#include <cstdint>

namespace sound_build {

/// White noise from a fixed seed, the same on every machine (unlike the standard distributions).
class NoiseSource {
 public:
  explicit NoiseSource(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

  /// The next sample, uniform in -1..1.
  float Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    uint64_t bits = state * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(bits >> 40) / static_cast<float>(1 << 23) - 1.0f;
  }

 private:
  uint64_t state;
};

}  // namespace sound_build
