#pragma once

#include <vector>

#include "platform/engine/core/math.h"

namespace content_build {

/// A closed loop of points in picture pixels (x right, y down); the last point joins the first.
class Polyline {
 public:
  Polyline() = default;
  explicit Polyline(std::vector<engine::Vec2> points_) : points(std::move(points_)) {}

  const std::vector<engine::Vec2>& Points() const { return points; }
  size_t Size() const { return points.size(); }
  engine::Vec2 operator[](size_t i) const { return points[i]; }

  double Length() const;
  /// Shoelace area; positive when the loop runs clockwise on screen (y down).
  double SignedArea() const;
  bool Clockwise() const { return SignedArea() > 0; }
  Polyline Reversed() const;
  /// `count` points evenly spaced by arc length, the first at the loop's first point.
  Polyline Resampled(size_t count) const;
  /// Averages each point with its neighbours `radius` steps either side, `passes` times.
  Polyline Smoothed(int radius, int passes) const;
  /// The same loop starting at its topmost point (the one nearest the middle when several tie).
  Polyline StartingAtTop() const;
  /// The point at arc length `distance` from the first point.
  engine::Vec2 At(double distance) const;
  /// The open path along the loop from arc length `from` to `to` (from < to), ends included.
  std::vector<engine::Vec2> Stretch(double from, double to) const;

 private:
  std::vector<engine::Vec2> points;
};

}  // namespace content_build
