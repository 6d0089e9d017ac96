#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/tween/value_traits.h"

namespace tween {

/// The shape of a tween's progress over time.
enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

/// A custom ease: maps progress 0..1 to eased progress (0 at 0 and 1 at 1 for a clean start and end).
using EaseCurve = std::function<float(float)>;

namespace detail {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;

// Each "in" curve is written once; out and in-out are derived from it.
inline float Out(float (*in)(float), float t) {
  return 1.0f - in(1.0f - t);
}
inline float InOut(float (*in)(float), float t) {
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

inline float InQuad(float t) {
  return t * t;
}
inline float InCubic(float t) {
  return t * t * t;
}
inline float InQuart(float t) {
  return t * t * t * t;
}
inline float InSine(float t) {
  return 1.0f - std::cos(t * kPi * 0.5f);
}
inline float InExpo(float t) {
  return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
inline float InCirc(float t) {
  return 1.0f - std::sqrt(1.0f - t * t);
}
inline float InBack(float t) {
  return t * t * ((kBack + 1.0f) * t - kBack);
}
inline float InBackStrong(float t) {
  return t * t * ((kBackInOut + 1.0f) * t - kBackInOut);
}

inline float OutBounce(float t) {
  constexpr float k = 7.5625f;
  if (t < 1.0f / 2.75f) return k * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}
inline float InBounce(float t) {
  return 1.0f - OutBounce(1.0f - t);
}

// A decaying sine with a period of 0.3 of the tween.
inline float InElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  constexpr float period = 0.3f;
  return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - period / 4.0f) * (2.0f * kPi) / period);
}

}  // namespace detail

/// Eased progress for t in 0..1; t is clamped, and every ease gives exactly 0 at 0 and 1 at 1.
/// Inline: the frame loop calls it once per tween.
inline float Evaluate(Ease ease, float t) {
  using namespace detail;
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return InOut(InQuad, t);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return Out(InCubic, t);
    case Ease::InOutCubic:
      return InOut(InCubic, t);
    case Ease::InQuart:
      return InQuart(t);
    case Ease::OutQuart:
      return Out(InQuart, t);
    case Ease::InOutQuart:
      return InOut(InQuart, t);
    case Ease::InSine:
      return InSine(t);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return Out(InExpo, t);
    case Ease::InOutExpo:
      return InOut(InExpo, t);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return Out(InCirc, t);
    case Ease::InOutCirc:
      return InOut(InCirc, t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return Out(InBack, t);
    case Ease::InOutBack:
      return InOut(InBackStrong, t);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(InBounce, t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return Out(InElastic, t);
    case Ease::InOutElastic:
      return InOut(InElastic, t);
  }
  return t;
}

/// One ease as a plain function, for callers that evaluate the same ease again and again.
using EaseFunction = float (*)(float);

namespace detail {
template <Ease ease>
float EvaluateAs(float t) {
  return Evaluate(ease, t);
}
template <size_t... i>
constexpr auto EaseFunctions(std::index_sequence<i...>) {
  return std::array<EaseFunction, sizeof...(i)>{&EvaluateAs<static_cast<Ease>(i)>...};
}
}  // namespace detail

inline EaseFunction FunctionOf(Ease ease) {
  static constexpr auto functions =
      detail::EaseFunctions(std::make_index_sequence<static_cast<size_t>(Ease::InOutElastic) + 1>());
  return functions[static_cast<size_t>(ease)];
}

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
