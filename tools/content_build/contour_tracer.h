#pragma once

#include <optional>
#include <vector>

#include "tools/content_build/image.h"
#include "tools/content_build/polyline.h"

namespace content_build {

/// Finds outlines in a picture's alpha by marching squares.
class ContourTracer {
 public:
  /// Every iso-line of `values` (width x height samples, row-major) at `threshold`, in grid units.
  /// Loops run clockwise on screen around filled regions and counter-clockwise around holes.
  static std::vector<Polyline> Trace(const std::vector<float>& values, int width, int height,
                                     float threshold);

  /// The picture's silhouette: the largest outer outline of its alpha, traced on a mask shrunk by
  /// `downscale`, smoothed, clockwise, starting at the top; in the picture's pixels. Absent when the
  /// picture has no opaque area.
  static std::optional<Polyline> Silhouette(const Image& picture, int downscale = 4);
  /// Every outer outline of the alpha (clockwise, unsmoothed), largest first, in the picture's pixels.
  static std::vector<Polyline> OuterOutlines(const Image& picture, int downscale = 4);
};

}  // namespace content_build
