#include "platform/skeleton/curve.h"

#include <cmath>

namespace skeleton {

Curve Curve::Stepped() {
  Curve curve;
  curve.type = Type::Stepped;
  return curve;
}

Curve Curve::Bezier(float x1, float y1, float x2, float y2) {
  Curve curve;
  curve.type = Type::Bezier;
  curve.cx = 3 * x1;
  curve.bx = 3 * (x2 - x1) - curve.cx;
  curve.ax = 1 - curve.cx - curve.bx;
  curve.cy = 3 * y1;
  curve.by = 3 * (y2 - y1) - curve.cy;
  curve.ay = 1 - curve.cy - curve.by;
  return curve;
}

float Curve::Apply(float t) const {
  switch (type) {
    case Type::Linear:
      return t;
    case Type::Stepped:
      return t >= 1 ? 1.0f : 0.0f;
    case Type::Bezier: {
      float s = SolveX(t);
      return ((ay * s + by) * s + cy) * s;
    }
  }
  return t;
}

// The parameter s at which the curve's x equals `x`. With x1 and x2 in 0..1 x grows with s,
// so Newton's steps usually land at once and halving the interval is the safe fallback.
float Curve::SolveX(float x) const {
  float s = x;
  for (int i = 0; i < 6; ++i) {
    float error = ((ax * s + bx) * s + cx) * s - x;
    if (std::fabs(error) < 1e-6f) return s;
    float slope = (3 * ax * s + 2 * bx) * s + cx;
    if (std::fabs(slope) < 1e-6f) break;
    s -= error / slope;
    if (s < 0 || s > 1) break;
  }
  float low = 0, high = 1;
  s = x;
  for (int i = 0; i < 32; ++i) {
    float value = ((ax * s + bx) * s + cx) * s;
    if (std::fabs(value - x) < 1e-6f) break;
    if (value < x)
      low = s;
    else
      high = s;
    s = (low + high) / 2;
  }
  return s;
}

}  // namespace skeleton
