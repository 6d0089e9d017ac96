#pragma once

#include <functional>

#include "platform/tween/value_traits.h"

namespace tween {

/// The shape of a tween's progress over time.
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};

/// A custom ease: maps progress 0..1 to eased progress (0 at 0 and 1 at 1 for a clean start and end).
using EaseCurve = std::function<float(float)>;

/// Eased progress for t in 0..1; t is clamped, and every ease gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

/// The value between from and to at progress t (0..1) under ease.
template <typename T>
T EasedValue(const T& from, const T& to, float t, Ease ease) {
  return Interpolate(from, to, Evaluate(ease, t));
}

/// The value between from and to at progress t (0..1) under a custom curve.
template <typename T>
T EasedValue(const T& from, const T& to, float t, const EaseCurve& curve) {
  return Interpolate(from, to, curve ? curve(t) : t);
}

}  // namespace tween
