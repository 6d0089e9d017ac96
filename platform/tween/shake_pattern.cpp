/*
 * Makes the list of offsets a shake moves through, drawing its randomness from the given source.
 * Each swing roughly reverses the one before, and strength scales it per axis.
 */
#include "platform/tween/shake_pattern.h"

#include <algorithm>
#include <cmath>

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;

ShakeOffset Cross(ShakeOffset a, ShakeOffset b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(ShakeOffset v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

ShakeOffset RandomDirection(RandomSource& random) {
  // A uniform height plus a uniform angle spreads directions evenly over the sphere; the max below
  // absorbs rounding.
  float z = random.Range(-1.0f, 1.0f);
  float angle = random.Range(0.0f, 2.0f * kPi);
  float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// Swing back the way the last swing came, turned by up to randomness degrees about a random axis.
ShakeOffset NextDirection(RandomSource& random, ShakeOffset previous, float randomness) {
  ShakeOffset back{-previous.x, -previous.y, -previous.z};
  ShakeOffset axis = Cross(back, RandomDirection(random));
  float axisLength = Length(axis);
  float angle = random.Range(-randomness, randomness) * kPi / 180.0f;
  // The random direction was almost parallel to back, so there is no usable axis to normalise. The
  // angle is already drawn, so both paths consume the same amount of randomness.
  if (axisLength < 1e-4f) return back;
  axis = {axis.x / axisLength, axis.y / axisLength, axis.z / axisLength};
  // The axis is perpendicular to back, so the rotation needs only these two vectors.
  ShakeOffset side = Cross(axis, back);
  float c = std::cos(angle), s = std::sin(angle);
  return {back.x * c + side.x * s, back.y * c + side.y * s, back.z * c + side.z * s};
}

}  // namespace

std::vector<ShakeOffset> MakeShakePattern(RandomSource& random, double duration, ShakeOffset strength,
                                          const ShakeSettings& settings) {
  // A vibrato of 10 over 0.5 seconds gives 5 swings and 6 points; the minimum of 2 leaves at least
  // one point between the ends.
  int swings = std::max(2, static_cast<int>(std::lround(std::max(0, settings.vibrato) * duration)));
  float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
  std::vector<ShakeOffset> points(static_cast<size_t>(swings) + 1);
  ShakeOffset direction = RandomDirection(random);
  // The first and last points keep their initial value. With 5 swings, fading scales the others by
  // 0.8, 0.6, 0.4 and 0.2.
  for (int i = 1; i < swings; ++i) {
    float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
    points[i] = {direction.x * strength.x * fade, direction.y * strength.y * fade,
                 direction.z * strength.z * fade};
    direction = NextDirection(random, direction, randomness);
  }
  return points;
}

}  // namespace tween
