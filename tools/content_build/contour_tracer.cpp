#include "tools/content_build/contour_tracer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace content_build {
namespace {

// Crossing points live on grid edges: horizontal edge (x, y)-(x+1, y) and vertical edge (x, y)-(x, y+1).
long EdgeId(int x, int y, bool vertical, int width) {
  return (static_cast<long>(y) * width + x) * 2 + vertical;
}

}  // namespace

std::vector<Polyline> ContourTracer::Trace(const std::vector<float>& values, int width, int height,
                                           float threshold) {
  auto value = [&](int x, int y) { return values[static_cast<size_t>(y) * width + x]; };
  auto inside = [&](int x, int y) { return value(x, y) >= threshold; };
  auto crossing = [&](int ax, int ay, int bx, int by) {
    float va = value(ax, ay), vb = value(bx, by);
    float t = vb != va ? (threshold - va) / (vb - va) : 0.5f;
    return engine::Vec2{ax + (bx - ax) * t, ay + (by - ay) * t};
  };

  // Each directed segment keeps the filled side on its right, so following start -> end walks
  // outer loops clockwise.
  std::unordered_map<long, long> next;
  std::unordered_map<long, engine::Vec2> position;
  for (int y = 0; y + 1 < height; ++y) {
    for (int x = 0; x + 1 < width; ++x) {
      const int cx[4] = {x, x + 1, x + 1, x};
      const int cy[4] = {y, y, y + 1, y + 1};
      bool in[4];
      int count = 0;
      for (int c = 0; c < 4; ++c) count += in[c] = inside(cx[c], cy[c]);
      if (count == 0 || count == 4) continue;
      // Cell edges clockwise from the top: top, right, bottom, left.
      const long edges[4] = {EdgeId(x, y, false, width), EdgeId(x + 1, y, true, width),
                             EdgeId(x, y + 1, false, width), EdgeId(x, y, true, width)};
      struct Crossing {
        long edge;
        bool exit;  // walking the cell clockwise, this crossing leaves the filled region
      };
      std::vector<Crossing> crossings;
      for (int c = 0; c < 4; ++c) {
        int d = (c + 1) % 4;
        if (in[c] == in[d]) continue;
        position[edges[c]] = crossing(cx[c], cy[c], cx[d], cy[d]);
        crossings.push_back({edges[c], in[c]});
      }
      bool saddle = crossings.size() == 4;
      float centre = (value(x, y) + value(x + 1, y) + value(x + 1, y + 1) + value(x, y + 1)) / 4;
      bool joined = centre >= threshold;
      const int n = static_cast<int>(crossings.size());
      for (int i = 0; i < n; ++i) {
        if (!crossings[i].exit) continue;
        int partner = saddle && !joined ? (i + n - 1) % n : (i + 1) % n;
        next[crossings[i].edge] = crossings[partner].edge;
      }
    }
  }

  std::vector<Polyline> loops;
  while (!next.empty()) {
    long start = next.begin()->first;
    std::vector<engine::Vec2> points;
    for (long edge = start;;) {
      auto link = next.find(edge);
      if (link == next.end()) break;
      points.push_back(position[edge]);
      long to = link->second;
      next.erase(link);
      edge = to;
      if (edge == start) break;
    }
    if (points.size() >= 3) loops.emplace_back(std::move(points));
  }
  return loops;
}

std::vector<Polyline> ContourTracer::OuterOutlines(const Image& picture, int downscale) {
  // One empty sample all round, so shapes touching the border still close.
  const int w = picture.Width() / downscale + 2, h = picture.Height() / downscale + 2;
  std::vector<float> mask(static_cast<size_t>(w) * h, 0.0f);
  const float cellArea = static_cast<float>(downscale * downscale) * 255.0f;
  for (int y = 0; y + 2 < h; ++y) {
    for (int sy = 0; sy < downscale; ++sy) {
      const uint32_t* row = picture.Row(y * downscale + sy);
      for (int x = 0; x + 2 < w; ++x) {
        float sum = 0;
        for (int sx = 0; sx < downscale; ++sx) sum += static_cast<float>(row[x * downscale + sx] >> 24);
        mask[static_cast<size_t>(y + 1) * w + x + 1] += sum / cellArea;
      }
    }
  }
  std::vector<Polyline> outer;
  for (const Polyline& loop : Trace(mask, w, h, 0.5f)) {
    if (!loop.Clockwise()) continue;
    // Sample (i, j) of the padded mask covers picture pixels from (i - 1) * downscale.
    std::vector<engine::Vec2> scaled;
    scaled.reserve(loop.Size());
    for (engine::Vec2 p : loop.Points()) {
      scaled.push_back(
          {(p.x - 0.5f) * static_cast<float>(downscale), (p.y - 0.5f) * static_cast<float>(downscale)});
    }
    outer.emplace_back(std::move(scaled));
  }
  std::sort(outer.begin(), outer.end(),
            [](const Polyline& a, const Polyline& b) { return a.SignedArea() > b.SignedArea(); });
  return outer;
}

std::optional<Polyline> ContourTracer::Silhouette(const Image& picture, int downscale) {
  std::vector<Polyline> outer = OuterOutlines(picture, downscale);
  if (outer.empty()) return std::nullopt;
  const Polyline& outline = outer.front();
  // Resample at about two pixels per point before smoothing, so the smoothing radius is a length.
  size_t count = std::max<size_t>(64, static_cast<size_t>(outline.Length() / 2));
  return outline.Resampled(count).Smoothed(3, 3).StartingAtTop();
}

}  // namespace content_build
