#pragma once

#include <cstdint>

namespace tween {

/// A small seedable generator for shakes, so a run with the same seed shakes the same way.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0x5eed) : state(seed) {}

  void Seed(uint64_t seed) { state = seed; }
  uint64_t Next();
  /// Uniform in [0, 1).
  float Value();
  /// Uniform in [min, max).
  float Range(float min, float max) { return min + (max - min) * Value(); }

 private:
  uint64_t state;
};

}  // namespace tween
