#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/core/math.h"

namespace engine {

/// How a curve goes from one key to the next: straight, or easing out of the first key
/// and into the second (cubic ease-in-out).
enum class Interpolation { Linear, Smooth };

/// Keys of (time, value) over a clip's time. Before the first key the curve holds the
/// first value, after the last key the last. A relative curve's values apply on top of
/// what the object had when the clip started (added for position and rotation,
/// multiplied for scale and alpha); an absolute curve's values are set as they are.
template <typename V>
struct AnimationCurve {
  struct Key {
    float time = 0;
    V value{};
  };

  std::vector<Key> keys;  // sorted by time
  Interpolation interpolation = Interpolation::Linear;
  bool relative = true;

  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

  V Evaluate(float time) const {
    if (keys.empty()) return V{};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    if (interpolation == Interpolation::Smooth) t = t * t * (3 - 2 * t);
    return Lerp(a.value, b.value, t);
  }
};

}  // namespace engine
