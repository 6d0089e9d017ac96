/*
 * Turns linear progress into eased progress. Evaluate clamps the ends and picks a curve by
 * enumerator; most curves are an "in" formula used directly, mirrored by Out or split into two
 * halves by InOut, while a few use a shorter closed form. Everything is a pure function of its
 * arguments.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Each "in" curve is written once; out and in-out are derived from it.
float Out(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }
// The first half runs the curve at double speed and half height, the second is its mirror: InQuad
// at 0.75 gives 1 - 0.25 * 0.5 = 0.875.
float InOut(float (*in)(float), float t) {
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
// The power alone would give 2^-10, about 0.001, at 0, so the start is pinned to 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
// Negative until t is about 0.63, with a dip to about -0.1 near 0.42.
float InBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
// InOut halves the dip, so the larger constant deepens it to about -0.2 here and InOutBack still
// reaches about -0.1.
float InBackStrong(float t) { return t * t * ((kBackInOut + 1.0f) * t - kBackInOut); }

// Four parabolas that meet at 1, where the ball hits; between hits they sink to 0.75, 0.9375 and
// 0.984375.
float OutBounce(float t) {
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
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// A decaying sine with a period of 0.3 of the tween.
float InElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  constexpr float period = 0.3f;
  // The quarter-period shift puts the sine at -1 when t is 1, so the curve ends on 1.
  return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - period / 4.0f) * (2.0f * kPi) / period);
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Besides fixing both ends exactly, this keeps the square root in InCirc from going negative.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return InOut(InQuad, t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return Out(InCubic, t);
    case Ease::InOutCubic: return InOut(InCubic, t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return Out(InQuart, t);
    case Ease::InOutQuart: return InOut(InQuart, t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return Out(InExpo, t);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return Out(InCirc, t);
    case Ease::InOutCirc: return InOut(InCirc, t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return Out(InBack, t);
    case Ease::InOutBack: return InOut(InBackStrong, t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return Out(InElastic, t);
    case Ease::InOutElastic: return InOut(InElastic, t);
  }
  return t;
}

}  // namespace tween
