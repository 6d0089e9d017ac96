#pragma once

#include <utility>

#include "platform/tween/property.h"
#include "platform/tween/value_traits.h"

namespace tween {

/// A value tweened from what the getter reads at the start to a fixed end value.
template <typename T, typename Getter, typename Setter>
class ValueProperty final : public Property {
 public:
  ValueProperty(Getter getter, Setter setter, T end)
      : getter(std::move(getter)), setter(std::move(setter)), from(end), to(end) {}

  void Capture() override { from = getter(); }
  void Apply(float progress) override { setter(Interpolate(from, to, progress)); }

 private:
  Getter getter;
  Setter setter;
  T from;
  T to;
};

}  // namespace tween
