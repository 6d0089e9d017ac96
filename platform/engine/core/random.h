#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The engine context's random generator. Seeded once at start (--seed), so a
/// headless run with the same seed draws the same numbers.
class Random {
 public:
  static void Seed(uint64_t seed);
  /// Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Uniform float in [0, 1].
  static float Value();
  static std::mt19937_64& Generator();
};

}  // namespace engine
