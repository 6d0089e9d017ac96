#pragma once

#include <cmath>
#include <utility>

#include "platform/tween/property.h"
#include "platform/tween/value_traits.h"

namespace tween {

/// Values with a vertical component that a jump can lift.
template <typename T>
concept HasHeight = requires(T v) {
  v.y += 1.0f;
};

/// A hop (or several) to an end point: the straight path from start to end, lifted on y by
/// a parabola of the given height per hop. Every hop lands back on the path, so the
/// last one lands exactly on the end point.
template <typename T, typename Getter, typename Setter>
requires HasHeight<T>
class JumpProperty final : public Property {
 public:
  JumpProperty(Getter getter, Setter setter, T end, float power, int jumps)
      : getter(std::move(getter)),
        setter(std::move(setter)),
        from(end),
        to(end),
        power(power),
        jumps(jumps < 1 ? 1 : jumps) {}

  void Capture() override { from = getter(); }
  void Apply(float progress) override {
    T value = Interpolate(from, to, progress);
    float hop = progress * static_cast<float>(jumps);
    hop -= std::floor(hop);
    value.y += power * 4.0f * hop * (1.0f - hop);
    setter(value);
  }

 private:
  Getter getter;
  Setter setter;
  T from;
  T to;
  float power;
  int jumps;
};

}  // namespace tween
