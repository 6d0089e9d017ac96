/*
 * Maps the luminance of each visible pixel linearly into a narrow band of light greys and keeps
 * its alpha, working on a copy of the picture.
 */
#include "tools/content_build/gray_cover.h"

#include <algorithm>

namespace content_build {

Image MakeGrayCover(const Image& picture) {
  constexpr double kDarkest = 0.58, kLightest = 0.93;
  Image cover = picture;
  for (int y = 0; y < cover.Height(); ++y) {
    uint32_t* row = cover.Row(y);
    for (int x = 0; x < cover.Width(); ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      if (a == 0) continue;
      // Channels are premultiplied: luminance over alpha is the straight colour's luminance.
      double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      double luminance = std::min(1.0, (0.299 * r + 0.587 * g + 0.114 * b) / a);
      // Opaque black becomes 0.58 * 255, stored as 148, and opaque white 0.93 * 255, stored as
      // 237.
      double grey = kDarkest + (kLightest - kDarkest) * luminance;
      auto v = static_cast<uint32_t>(grey * a + 0.5);
      row[x] = (a << 24) | (v << 16) | (v << 8) | v;
    }
  }
  cover.MarkDirty();
  return cover;
}

}  // namespace content_build
