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
      : getter(std::move(getter)), setter(std::move(setter)), from(end), to(end), firstTo(end) {}

  void Capture() override {
    from = getter();
    firstFrom = from;
  }
  void Apply(float progress) override { setter(Interpolate(from, to, progress)); }
  void Advance() override {
    T next = Interpolate(from, to, 2.0f);
    from = to;
    to = next;
  }
  void Restore() override {
    from = firstFrom;
    to = firstTo;
  }

 private:
  Getter getter;
  Setter setter;
  T from;
  T to;
  T firstFrom = from;
  T firstTo;
};

}  // namespace tween
