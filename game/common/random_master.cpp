#include "game/common/random_master.h"

#include <algorithm>
#include <cassert>
#include <set>

namespace JVT::Common {

bool RandomMaster::RandomRate(float rate) {
  return RateHit(rate, PercentDraw());
}

int RandomMaster::RandomRate(std::span<const float> listRate) {
  return RateBucket(listRate, PercentDraw());
}

bool RandomMaster::RateHit(float rate, float draw) {
  return draw < rate;
}

int RandomMaster::RateBucket(std::span<const float> listRate, float draw) {
  float sum = 0;
  for (std::size_t i = 0; i < listRate.size(); ++i) {
    const float low = sum;
    sum += listRate[i];
    if (draw >= low && draw < sum) return static_cast<int>(i);
  }
  return static_cast<int>(listRate.size());
}

int RandomMaster::RandomRangeExcept(int start, int end, std::span<const int> excepts) {
  assert([&] {
    std::set<int> excluded;
    for (int value : excepts) {
      if (value >= start && value < end) excluded.insert(value);
    }
    return static_cast<long long>(excluded.size()) < static_cast<long long>(end) - start;
  }() && "RandomRangeExcept needs an integer of [start, end) outside excepts");
  for (;;) {
    const int value = engine::Random::Range(start, end);
    if (std::ranges::find(excepts, value) == excepts.end()) return value;
  }
}

float RandomMaster::PercentDraw() {
  return engine::Random::Range(0.0f, 100.0f);
}

}  // namespace JVT::Common
