#pragma once

#include <concepts>

namespace tween {

/// Values that tween through plain arithmetic: a + (b - a) * t.
template <typename T>
concept Arithmetic = requires(const T& a, const T& b, float s) {
  { a + b } -> std::convertible_to<T>;
  { a - b } -> std::convertible_to<T>;
  { a* s } -> std::convertible_to<T>;
};

/// Colours with r, g, b, a channels tween channel by channel.
template <typename T>
concept Rgba = requires(T c) {
  c.r;
  c.g;
  c.b;
  c.a;
};

/// How a value type is interpolated. Specialise it for a type that is neither
/// arithmetic nor an RGBA colour.
template <typename T>
struct ValueTraits {
  static T Lerp(const T& a, const T& b, float t) requires Arithmetic<T> { return a + (b - a) * t; }

  static T Lerp(const T& a, const T& b, float t) requires(!Arithmetic<T> && Rgba<T>) {
    T c = a;
    c.r = a.r + (b.r - a.r) * t;
    c.g = a.g + (b.g - a.g) * t;
    c.b = a.b + (b.b - a.b) * t;
    c.a = a.a + (b.a - a.a) * t;
    return c;
  }
};

/// b exactly at t = 1, where a + (b - a) * t may round off it (at t = 0 it is a exactly);
/// t outside 0..1 extrapolates.
template <typename T>
T Interpolate(const T& a, const T& b, float t) {
  if (t == 1.0f) return b;
  return ValueTraits<T>::Lerp(a, b, t);
}

}  // namespace tween
