/*
 * Plays a shake by walking a list of swing points: Capture stores what the getter reads, and Apply
 * adds the offset at the given progress to that stored value and writes the sum, so offsets do not
 * pile up from frame to frame.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/tween/property.h"
#include "platform/tween/shake_pattern.h"

namespace tween {

/// Three-component values (positions, Euler rotations) that can be shaken.
template <typename T>
concept Vector3 = requires(T v) {
  v.x += 1.0f;
  v.y += 1.0f;
  v.z += 1.0f;
};

/// Shakes a value around what it was at the start, through a precomputed pattern of swings.
template <typename T, typename Getter, typename Setter>
requires Vector3<T>
class ShakeProperty final : public Property {
 public:
  ShakeProperty(Getter getter, Setter setter, std::vector<ShakeOffset> points, bool snapping)
      : getter(std::move(getter)), setter(std::move(setter)), points(std::move(points)), snapping(snapping) {}

  void Capture() override { origin = getter(); }
  void Apply(float progress) override {
    // Needs at least two points. With 5 points there are 4 segments, and progress 0.375 gives
    // position 1.5: segment 1, blend 0.5.
    const size_t segments = points.size() - 1;
    float position = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
    // At progress 1 the position equals the segment count; the cap keeps segment + 1 inside the
    // list, with blend 1.
    size_t segment = std::min(static_cast<size_t>(position), segments - 1);
    float blend = position - static_cast<float>(segment);
    const ShakeOffset& a = points[segment];
    const ShakeOffset& b = points[segment + 1];
    T value = origin;
    value.x += a.x + (b.x - a.x) * blend;
    value.y += a.y + (b.y - a.y) * blend;
    value.z += a.z + (b.z - a.z) * blend;
    if (snapping) {
      value.x = std::round(value.x);
      value.y = std::round(value.y);
      value.z = std::round(value.z);
    }
    setter(value);
  }

 private:
  Getter getter;
  Setter setter;
  std::vector<ShakeOffset> points;
  bool snapping;
  T origin{};
};

}  // namespace tween
