#pragma once

#include <vector>

#include "tools/content_build/image.h"
#include "tools/content_build/polyline.h"

namespace content_build {

/// Draws the connect-the-dots art along a picture's silhouette.
class OutlinePainter {
 public:
  static constexpr double kDashWidth = 12;
  static constexpr double kLineWidth = 14;

  /// `count` points in tapping order along the loop, evenly spaced, the first at the loop's
  /// start; the last comes back to the first so that the finished drawing is closed.
  static std::vector<engine::Vec2> PointsAlong(const Polyline& silhouette, int count);
  /// Arc length of point k of PointsAlong.
  static double ArcOf(const Polyline& silhouette, int count, int k);
  /// The dashed outline on a size x size canvas.
  static Image DashedOutline(const Polyline& silhouette, int size);
  /// The solid stroke from point k to point k + 1 along the silhouette, on a size x size canvas.
  static Image Segment(const Polyline& silhouette, int count, int k, int size);
};

}  // namespace content_build
