#pragma once

namespace skeleton {

/// How a keyed value travels from one key to the next.
class Curve {
 public:
  enum class Type { Linear, Stepped, Bezier };

  static Curve Linear() { return {}; }
  /// Holds the key's value until the next key.
  static Curve Stepped();
  /// A cubic Bézier from (0, 0) to (1, 1) through the control points (x1, y1) and (x2, y2);
  /// x is the share of the time between the keys, y the share of the value. x1 and x2 lie in 0..1.
  static Curve Bezier(float x1, float y1, float x2, float y2);

  Type GetType() const { return type; }
  /// The share of the value (0 at the key, 1 at the next) at the share `t` (0..1) of the time.
  float Apply(float t) const;

 private:
  float SolveX(float x) const;

  Type type = Type::Linear;
  // Polynomial coefficients of the curve's x and y in its parameter s: a s^3 + b s^2 + c s.
  float ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0;
};

}  // namespace skeleton
