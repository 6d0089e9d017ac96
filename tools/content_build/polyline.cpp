/*
 * Measures and reshapes a closed loop of points. Indices wrap with a modulo so that the edge from
 * the last point back to the first counts like the others. Arc lengths start at the first point,
 * so Reversed and StartingAtTop, which change that point, also change what a given distance means
 * to At and Stretch. The reshaping methods return new loops and leave this one as it is.
 */
#include "tools/content_build/polyline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace content_build {
namespace {

double Distance(engine::Vec2 a, engine::Vec2 b) {
  return (a - b).Length();
}

}  // namespace

double Polyline::Length() const {
  double length = 0;
  for (size_t i = 0; i < points.size(); ++i) length += Distance(points[i], points[(i + 1) % points.size()]);
  return length;
}

double Polyline::SignedArea() const {
  double sum = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    engine::Vec2 a = points[i], b = points[(i + 1) % points.size()];
    // Widening to double before multiplying keeps precision when large, nearly equal products are
    // subtracted. The square (0,0), (10,0), (10,10), (0,10) sums to 200, giving an area of +100:
    // clockwise with y down.
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum / 2;
}

Polyline Polyline::Reversed() const {
  std::vector<engine::Vec2> reversed(points.rbegin(), points.rend());
  return Polyline(std::move(reversed));
}

engine::Vec2 Polyline::At(double distance) const {
  double total = Length();
  if (points.empty() || total <= 0) return points.empty() ? engine::Vec2{} : points.front();
  // Distances wrap in both directions: on a loop of length 400, 400 becomes 0 and -10 becomes 390.
  distance = std::fmod(distance, total);
  if (distance < 0) distance += total;
  for (size_t i = 0; i < points.size(); ++i) {
    engine::Vec2 a = points[i], b = points[(i + 1) % points.size()];
    double step = Distance(a, b);
    // Edges of zero length, left by repeated points, are passed over to avoid dividing by zero. If
    // rounding leaves a remainder after the last edge, the loop's first point is returned.
    if (distance <= step && step > 0) return a + (b - a) * static_cast<float>(distance / step);
    distance -= step;
  }
  return points.front();
}

Polyline Polyline::Resampled(size_t count) const {
  std::vector<engine::Vec2> out;
  double total = Length();
  if (points.size() < 2 || total <= 0 || count == 0) return *this;
  out.reserve(count);
  size_t segment = 0;
  double segmentStart = 0;
  for (size_t k = 0; k < count; ++k) {
    // Divides by count, not count - 1, because the loop closes itself: 4 points on a length of 400
    // lie at 0, 100, 200 and 300. Targets only grow, so segment and segmentStart carry over from
    // one point to the next and the loop is walked once.
    double target = total * static_cast<double>(k) / static_cast<double>(count);
    while (true) {
      engine::Vec2 a = points[segment], b = points[(segment + 1) % points.size()];
      double step = Distance(a, b);
      // The last edge takes whatever is left, so rounding cannot push segment past the end; the
      // clamp below keeps such a point on its edge.
      if (target <= segmentStart + step || segment + 1 == points.size()) {
        float t = step > 0 ? static_cast<float>((target - segmentStart) / step) : 0.0f;
        out.push_back(a + (b - a) * std::clamp(t, 0.0f, 1.0f));
        break;
      }
      segmentStart += step;
      ++segment;
    }
  }
  return Polyline(std::move(out));
}

Polyline Polyline::Smoothed(int radius, int passes) const {
  std::vector<engine::Vec2> current = points;
  const int n = static_cast<int>(current.size());
  if (n < 3) return *this;
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<engine::Vec2> next(current.size());
    for (int i = 0; i < n; ++i) {
      engine::Vec2 sum;
      // The double modulo brings negative indices into range: with n = 10, i = 0 and d = -2 it
      // gives 8. Reading from current and writing to next keeps already averaged points out of the
      // same pass.
      for (int d = -radius; d <= radius; ++d) sum = sum + current[((i + d) % n + n) % n];
      next[i] = sum / static_cast<float>(2 * radius + 1);
    }
    current = std::move(next);
  }
  return Polyline(std::move(current));
}

Polyline Polyline::StartingAtTop() const {
  if (points.empty()) return *this;
  float middle = 0;
  float top = points.front().y;
  for (engine::Vec2 p : points) {
    middle += p.x / static_cast<float>(points.size());
    top = std::min(top, p.y);
  }
  // Points within half a pixel of the top count as tied; a flat top starts in its middle.
  size_t best = 0;
  float bestOffset = INFINITY;
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].y > top + 0.5f) continue;
    float offset = std::fabs(points[i].x - middle);
    if (offset < bestOffset) {
      bestOffset = offset;
      best = i;
    }
  }
  // Rotates the order without moving a point: with best = 3 of 5 points the new order is 3, 4, 0,
  // 1, 2.
  std::vector<engine::Vec2> rotated(points.begin() + static_cast<std::ptrdiff_t>(best), points.end());
  rotated.insert(rotated.end(), points.begin(), points.begin() + static_cast<std::ptrdiff_t>(best));
  return Polyline(std::move(rotated));
}

std::vector<engine::Vec2> Polyline::Stretch(double from, double to) const {
  std::vector<engine::Vec2> out{At(from)};
  double cursor = 0;
  // Two laps at most, so a stretch may run past the loop's start.
  for (size_t i = 0; i < points.size() * 2 && cursor < to; ++i) {
    engine::Vec2 a = points[i % points.size()], b = points[(i + 1) % points.size()];
    double next = cursor + Distance(a, b);
    // Both tests are strict because At already supplies the two ends. On a square of side 100,
    // from 50 to 250 gives the point at 50, the corners at 100 and 200, and the point at 250.
    if (next > from && next < to) out.push_back(b);
    cursor = next;
  }
  out.push_back(At(to));
  return out;
}

}  // namespace content_build
