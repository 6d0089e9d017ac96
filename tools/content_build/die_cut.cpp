/*
 * Turns art into a sticker by measuring how far each pixel lies from the art's solid shape.
 * Distances up to the border width become a white rim, a blurred and shifted copy of that rim
 * becomes the shadow, and the art is painted on top. The result has the size of the art, so the
 * art must bring enough empty margin, or the rim and shadow are cut off at the edges.
 */
#include "tools/content_build/die_cut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace content_build {
namespace {

constexpr double kFar = 1e20;

// Squared distance to the nearest zero of f along one line: the lower envelope of the parabolas
// rooted at every sample.
void DistanceLine(const std::vector<double>& f, int n, std::vector<double>& d, std::vector<int>& v,
                  std::vector<double>& z) {
  auto meet = [&](int q, int p) { return ((f[q] + 1.0 * q * q) - (f[p] + 1.0 * p * p)) / (2.0 * (q - p)); };
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[k]);
    // A new parabola that takes over before the last one starts hides it completely, so the last
    // is dropped. The meeting point stays above -kFar, because two samples differ by about kFar at
    // most and that is at least halved, so k never falls below zero.
    while (s <= z[k]) {
      --k;
      s = meet(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = 1.0 * (q - v[k]) * (q - v[k]) + f[v[k]];
  }
}

std::vector<float> SquaredDistanceToShape(const Image& art) {
  const int w = art.Width(), h = art.Height();
  std::vector<double> field(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = art.Row(y);
    for (int x = 0; x < w; ++x) field[static_cast<size_t>(y) * w + x] = (row[x] >> 24) >= 128 ? 0.0f : kFar;
  }
  const int n = std::max(w, h);
  std::vector<double> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = field[static_cast<size_t>(y) * w + x];
    DistanceLine(f, h, d, v, z);
    for (int y = 0; y < h; ++y) field[static_cast<size_t>(y) * w + x] = d[y];
  }
  // The row pass starts from the column results, which adds the two squares: a solid pixel 4 rows
  // down and 3 columns across gives 16 first, then 9 + 16 = 25.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[x] = field[static_cast<size_t>(y) * w + x];
    DistanceLine(f, w, d, v, z);
    for (int x = 0; x < w; ++x) field[static_cast<size_t>(y) * w + x] = d[x];
  }
  return {field.begin(), field.end()};
}

// Three box blurs approach a Gaussian.
std::vector<float> Blur(std::vector<float> values, int w, int h, int radius) {
  std::vector<float> tmp(values.size());
  auto pass = [&](std::vector<float>& from, std::vector<float>& to, bool horizontal) {
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    for (int line = 0; line < lines; ++line) {
      auto at = [&](int i) -> size_t {
        i = std::clamp(i, 0, length - 1);
        return horizontal ? static_cast<size_t>(line) * w + i : static_cast<size_t>(i) * w + line;
      };
      float sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += from[at(i)];
      for (int i = 0; i < length; ++i) {
        to[at(i)] = sum / static_cast<float>(2 * radius + 1);
        sum += from[at(i + radius + 1)] - from[at(i - radius)];
      }
    }
  };
  for (int i = 0; i < 3; ++i) {
    pass(values, tmp, true);
    pass(tmp, values, false);
  }
  return values;
}

}  // namespace

Image DieCut::Apply(const Image& art, int border) {
  const int w = art.Width(), h = art.Height();
  std::vector<float> distance = SquaredDistanceToShape(art);
  std::vector<float> rim(distance.size());
  for (size_t i = 0; i < rim.size(); ++i) {
    // Leaves a soft edge one pixel wide, centred on the border width: with border 12, distance
    // 11.5 gives 1, 12 gives 0.5 and 12.5 gives 0. Solid art has distance 0, so the rim also fills
    // the area beneath it.
    rim[i] = std::clamp(static_cast<float>(border) + 0.5f - std::sqrt(distance[i]), 0.0f, 1.0f);
  }
  std::vector<float> shadow = Blur(rim, w, h, std::max(2, border / 3));
  const int dx = std::max(1, border / 4), dy = std::max(1, border / 3);
  constexpr float kShadowAlpha = 0.22f;

  Image sticker(w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = sticker.Row(y);
    for (int x = 0; x < w; ++x) {
      int sx = x - dx, sy = y - dy;
      float s = sx >= 0 && sy >= 0 ? shadow[static_cast<size_t>(sy) * w + sx] * kShadowAlpha : 0.0f;
      float r = rim[static_cast<size_t>(y) * w + x];
      // White over the shadow (a dark grey, premultiplied).
      float alpha = r + s * (1 - r);
      float white = r;
      auto a8 = static_cast<uint32_t>(alpha * 255 + 0.5f);
      auto c8 = static_cast<uint32_t>(white * 255 + s * (1 - r) * 40 + 0.5f);
      row[x] = (a8 << 24) | (c8 << 16) | (c8 << 8) | c8;
    }
  }
  // The pixels were written directly, so the surface is marked before cairo draws on it.
  sticker.MarkDirty();
  cairo_t* cr = cairo_create(sticker.Surface());
  cairo_set_source_surface(cr, art.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return sticker;
}

}  // namespace content_build
