#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/core/random.h"

namespace JVT::Common {

/// Random choices on the engine's global generator.
class RandomMaster {
 public:
  /// A uniformly chosen element; T's default, without a draw, when the list is empty.
  template <typename T>
  static T RandomInList(const std::vector<T>& listRandom) {
    if (listRandom.empty()) return T{};
    return listRandom[Index(listRandom.size())];
  }

  template <typename T, std::size_t N>
  static T RandomInList(const std::array<T, N>& listRandom) {
    static_assert(N > 0, "there is no element to choose from an empty array");
    return listRandom[Index(N)];
  }

  /// True with probability rate per cent.
  static bool RandomRate(float rate);
  /// The index of the percentage bucket a draw falls in, or listRate.size() when it falls
  /// past them all (the weights add up to less than the draw, or the draw is exactly 100).
  static int RandomRate(std::span<const float> listRate);

  /// The rules of RandomRate for a given draw in [0, 100].
  static bool RateHit(float rate, float draw);
  static int RateBucket(std::span<const float> listRate, float draw);

  /// A uniform integer in [start, end) that is not in excepts; start, with an error logged,
  /// when none is left.
  static int RandomRangeExcept(int start, int end, std::span<const int> excepts);

 private:
  static std::size_t Index(std::size_t count) {
    return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(count)));
  }
  static float PercentDraw();
};

}  // namespace JVT::Common
