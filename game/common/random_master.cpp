/*
 * Chances are decided by one percentage draw handed to a rule that itself draws nothing;
 * RandomRangeExcept instead draws integers until one is allowed.
 */
#include "game/common/random_master.h"

#include <set>
#include <string>

#include "platform/engine/core/log.h"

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
    // Weights 20 and 30 make the ranges [0, 20) and [20, 50): a draw of 35 gives index 1 and 60
    // gives 2, the list's size. A zero weight is never chosen.
    if (draw >= low && draw < sum) return static_cast<int>(i);
  }
  return static_cast<int>(listRate.size());
}

int RandomMaster::RandomRangeExcept(int start, int end, std::span<const int> excepts) {
  std::set<int> excluded;
  // The set counts repeats once and leaves out values beyond the range, so its size can be
  // compared with the number of candidates.
  for (int value : excepts) {
    if (value >= start && value < end) excluded.insert(value);
  }
  // Drawing on would never end.
  if (static_cast<long long>(excluded.size()) >= static_cast<long long>(end) - start) {
    engine::Log::Error("RandomRangeExcept: no integer of [" + std::to_string(start) + ", " +
                       std::to_string(end) + ") lies outside the exclusions; answering " +
                       std::to_string(start));
    return start;
  }
  for (;;) {
    const int value = engine::Random::Range(start, end);
    if (!excluded.contains(value)) return value;
  }
}

float RandomMaster::PercentDraw() {
  return engine::Random::Range(0.0f, 100.0f);
}

}  // namespace JVT::Common
