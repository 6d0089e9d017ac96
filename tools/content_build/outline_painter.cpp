/*
 * Strokes parts of a silhouette onto fresh square images with cairo, in the silhouette's own pixel
 * coordinates and without scaling. ArcOf fixes where each numbered point lies along the loop, and
 * both PointsAlong and Segment go through it, so the strokes end exactly on the points.
 */
#include "tools/content_build/outline_painter.h"

#include <algorithm>
#include <cmath>

namespace content_build {
namespace {

void TracePath(cairo_t* cr, const std::vector<engine::Vec2>& points, bool closed) {
  cairo_new_path(cr);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      cairo_move_to(cr, points[i].x, points[i].y);
    else
      cairo_line_to(cr, points[i].x, points[i].y);
  }
  if (closed) cairo_close_path(cr);
}

void RoundPen(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

}  // namespace

// Dividing by count - 1 puts the last point a full lap from the first, so count must be at least
// 2. On a loop of length 400 with 5 points the arcs are 0, 100, 200, 300 and 400, and At wraps 400
// back to the start.
double OutlinePainter::ArcOf(const Polyline& silhouette, int count, int k) {
  return silhouette.Length() * k / (count - 1);
}

std::vector<engine::Vec2> OutlinePainter::PointsAlong(const Polyline& silhouette, int count) {
  std::vector<engine::Vec2> points;
  for (int k = 0; k < count; ++k) points.push_back(silhouette.At(ArcOf(silhouette, count, k)));
  return points;
}

Image OutlinePainter::DashedOutline(const Polyline& silhouette, int size) {
  Image image(size, size);
  cairo_t* cr = cairo_create(image.Surface());
  TracePath(cr, silhouette.Points(), true);
  RoundPen(cr, kDashWidth);
  // Dash lengths divide the loop evenly, so no short dash is left where the loop closes.
  double length = silhouette.Length();
  // A loop of length 1000 holds round(22.7) = 23 periods of about 43.5, half dash and half gap.
  // The minimum of 1 avoids dividing by zero when a loop shorter than 22 rounds to no periods.
  // Round caps lengthen each dash by half the pen width at both ends, so the visible gaps are
  // narrower than the dashes.
  double period = length / std::max(1.0, std::round(length / 44.0));
  const double dashes[2] = {period * 0.5, period * 0.5};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_source_rgba(cr, 0.33, 0.30, 0.45, 0.55);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return image;
}

// k runs from 0 to count - 2; the last segment ends at the full length, which is the first point
// again.
Image OutlinePainter::Segment(const Polyline& silhouette, int count, int k, int size) {
  Image image(size, size);
  cairo_t* cr = cairo_create(image.Surface());
  TracePath(cr, silhouette.Stretch(ArcOf(silhouette, count, k), ArcOf(silhouette, count, k + 1)), false);
  RoundPen(cr, kLineWidth);
  cairo_set_source_rgb(cr, 0.29, 0.24, 0.45);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return image;
}

}  // namespace content_build
