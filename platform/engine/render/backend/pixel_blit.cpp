#include "platform/engine/render/backend/pixel_blit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

using Tint = PixelBlit::Tint;

// How one row is drawn: replaced or blended, tinted or not.
enum class Mode { Copy, Tint, Blend, TintBlend };

// x / 255 rounded down, exact for 0 <= x <= 65535 - 256, without a division.
inline int Div255(int x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// One pixel, the way SDL's blitters compute it for the mode (source channel c lands in byte
// c of the destination, or 2 - c for R and B when the destination is BGRA).
template <bool Swap>
void DrawPixel(const uint8_t* s, uint8_t* d, Mode mode, Tint t) {
  constexpr int place[3] = {Swap ? 2 : 0, 1, Swap ? 0 : 2};
  const int tint[3] = {t.r, t.g, t.b};
  switch (mode) {
    case Mode::Copy:
      for (int c = 0; c < 3; ++c) d[place[c]] = s[c];
      d[3] = s[3];
      break;
    case Mode::Tint:
      for (int c = 0; c < 3; ++c) d[place[c]] = static_cast<uint8_t>(Div255(s[c] * tint[c]));
      d[3] = s[3];
      break;
    case Mode::Blend: {
      // SDL's vectorised blend: both terms shifted instead of divided, opaque and clear exact.
      const int a = s[3];
      if (a == 0) break;
      if (a == 255) {
        for (int c = 0; c < 3; ++c) d[place[c]] = s[c];
        d[3] = 255;
        break;
      }
      for (int c = 0; c < 3; ++c)
        d[place[c]] = static_cast<uint8_t>(((s[c] * a) >> 8) + ((d[place[c]] * (255 - a)) >> 8));
      d[3] = static_cast<uint8_t>(((255 * a) >> 8) + ((d[3] * (255 - a)) >> 8));
      break;
    }
    case Mode::TintBlend: {
      // SDL's modulating blend: tint, then multiply by the alpha, then lay over the rest.
      const int a = Div255(s[3] * t.a);
      for (int c = 0; c < 3; ++c) {
        const int sc = Div255(Div255(s[c] * tint[c]) * a);
        d[place[c]] = static_cast<uint8_t>(sc + Div255((255 - a) * d[place[c]]));
      }
      d[3] = static_cast<uint8_t>(a + Div255((255 - a) * d[3]));
      break;
    }
  }
}

#if defined(__SSE2__)
// The same arithmetic on two pixels at a time, each channel a 16-bit lane.
inline __m128i Div255(__m128i x) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's lane 3 (its alpha) in lanes 0 to 2, and `fourth` in lane 3.
inline __m128i SpreadAlpha(__m128i x, __m128i fourth) {
  const __m128i alpha =
      _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i lane3 = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  return _mm_or_si128(_mm_andnot_si128(lane3, alpha), _mm_and_si128(lane3, fourth));
}

template <bool Swap>
inline __m128i Order(__m128i x) {
  if constexpr (!Swap) return x;
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}

template <bool Swap, Mode mode>
inline __m128i DrawPair(__m128i s, __m128i d, __m128i tint) {
  const __m128i full = _mm_set1_epi16(255);
  s = Order<Swap>(s);
  if constexpr (mode == Mode::Copy) {
    return s;
  } else if constexpr (mode == Mode::Tint) {
    return Div255(_mm_mullo_epi16(s, tint));
  } else if constexpr (mode == Mode::Blend) {
    const __m128i a = SpreadAlpha(s, full);
    const __m128i rest = _mm_sub_epi16(full, SpreadAlpha(s, s));
    const __m128i mixed =
        _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8));
    // Clear pixels leave the destination, opaque ones replace it.
    const __m128i alpha = SpreadAlpha(s, s);
    const __m128i clear = _mm_cmpeq_epi16(alpha, _mm_setzero_si128());
    const __m128i opaque = _mm_cmpeq_epi16(alpha, full);
    const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s));
    return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), mixed), kept);
  } else {
    const __m128i tinted = Div255(_mm_mullo_epi16(s, tint));
    const __m128i a = SpreadAlpha(tinted, tinted);
    const __m128i laid = Div255(_mm_mullo_epi16(tinted, SpreadAlpha(tinted, full)));
    return _mm_add_epi16(laid, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  }
}
#endif

template <bool Swap, Mode mode>
void DrawRow(const uint8_t* s, uint8_t* d, int width, Tint t) {
  int i = 0;
  if (mode == Mode::Copy && !Swap) {
    std::memcpy(d, s, static_cast<size_t>(width) * 4);
    return;
  }
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // The source is swapped before it is tinted: the tint follows the destination's order too.
  const __m128i tint = Order<Swap>(_mm_set_epi16(t.a, t.b, t.g, t.r, t.a, t.b, t.g, t.r));
  const __m128i copyTint = Order<Swap>(_mm_set_epi16(255, t.b, t.g, t.r, 255, t.b, t.g, t.r));
  const __m128i& factor = mode == Mode::Tint ? copyTint : tint;
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xff000000u));
  for (; i + 4 <= width; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
    if constexpr (mode == Mode::Blend) {
      // Most of a picture is wholly clear or wholly opaque: four such pixels need no arithmetic.
      const __m128i alpha = _mm_and_si128(sp, alphas);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) continue;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphas)) == 0xffff) {
        __m128i out = sp;
        if constexpr (Swap) {
          const __m128i low = Order<Swap>(_mm_unpacklo_epi8(sp, zero));
          const __m128i high = Order<Swap>(_mm_unpackhi_epi8(sp, zero));
          out = _mm_packus_epi16(low, high);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), out);
        continue;
      }
    }
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
    const __m128i low =
        DrawPair<Swap, mode>(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), factor);
    const __m128i high =
        DrawPair<Swap, mode>(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), factor);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < width; ++i) DrawPixel<Swap>(s + i * 4, d + i * 4, mode, t);
}

template <bool Swap, Mode mode>
void DrawRows(const PixelRows& from, const PixelRows& to, Tint tint) {
  for (int y = 0; y < from.height; ++y)
    DrawRow<Swap, mode>(from.first + static_cast<ptrdiff_t>(y) * from.pitch,
                        to.first + static_cast<ptrdiff_t>(y) * to.pitch, from.width, tint);
}

template <bool Swap>
void DrawRows(const PixelRows& from, const PixelRows& to, Mode mode, Tint tint) {
  switch (mode) {
    case Mode::Copy:
      return DrawRows<Swap, Mode::Copy>(from, to, tint);
    case Mode::Tint:
      return DrawRows<Swap, Mode::Tint>(from, to, tint);
    case Mode::Blend:
      return DrawRows<Swap, Mode::Blend>(from, to, tint);
    case Mode::TintBlend:
      return DrawRows<Swap, Mode::TintBlend>(from, to, tint);
  }
}

}  // namespace

void PixelBlit::Copy(const PixelRows& from, const PixelRows& to, Order order, Tint tint, bool blend) {
  const bool white = tint.IsWhite() && tint.a == 255;
  const Mode mode =
      blend ? (white ? Mode::Blend : Mode::TintBlend) : (tint.IsWhite() ? Mode::Copy : Mode::Tint);
  if (order == Order::Rgba)
    DrawRows<false>(from, to, mode, tint);
  else
    DrawRows<true>(from, to, mode, tint);
}

void PixelBlit::Fill(const PixelRows& to, Order order, Tint color) {
  // As a tinted blend of white: each byte becomes the colour times its alpha plus what is left of
  // the byte, the same four-byte pattern all along the row.
  const int a = color.a, rest = 255 - color.a;
  const int swapped[4] = {order == Order::Rgba ? color.r : color.b, color.g,
                          order == Order::Rgba ? color.b : color.r, 255};
  uint8_t pattern[16];
  for (int i = 0; i < 16; ++i) pattern[i] = static_cast<uint8_t>(Div255(swapped[i % 4] * a));
  for (int y = 0; y < to.height; ++y) {
    uint8_t* d = to.first + static_cast<ptrdiff_t>(y) * to.pitch;
    const int bytes = to.width * 4;
    if (rest == 0) {
      for (int i = 0; i < bytes; i += 4) std::memcpy(d + i, pattern, 4);
      continue;
    }
    for (int i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>(pattern[i % 16] + Div255(rest * d[i]));
  }
}

namespace {

// Two pixels mixed channel by channel, `w` of 256 parts of the second: two channels at a time,
// each in its own 16 bits.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t evenA = a & 0x00ff00ff, oddA = (a >> 8) & 0x00ff00ff;
  const uint32_t evenB = b & 0x00ff00ff, oddB = (b >> 8) & 0x00ff00ff;
  const uint32_t even = ((evenA * (256 - w) + evenB * w) >> 8) & 0x00ff00ff;
  const uint32_t odd = ((oddA * (256 - w) + oddB * w) >> 8) & 0x00ff00ff;
  return even | (odd << 8);
}

inline uint32_t PixelAt(const PixelRows& rows, int x, int y) {
  uint32_t v;
  std::memcpy(&v, rows.first + static_cast<ptrdiff_t>(y) * rows.pitch + x * 4, 4);
  return v;
}

// A 16.16 fixed-point place along a side of `size` pixels: the pixel before it (held at the
// edges) and how far towards the next, of 256.
struct Between {
  int first = 0, second = 0;
  uint32_t weight = 0;
};

inline Between Locate(int64_t place, int size) {
  Between b;
  b.first = std::clamp(static_cast<int>(place >> 16), 0, size - 1);
  b.second = std::min(b.first + 1, size - 1);
  b.weight = place < 0 ? 0 : static_cast<uint32_t>(place >> 8) & 255;
  return b;
}

#if defined(__SSE2__)
// Two pixels side by side at `pair` mixed into one, `weight` of 256 parts of the second: its four
// channels in the low 16-bit lanes.
inline __m128i Across(const uint8_t* pair, uint32_t weight) {
  const __m128i pixels =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)), _mm_setzero_si128());
  const short w = static_cast<short>(weight), rest = static_cast<short>(256 - weight);
  const __m128i weighted = _mm_mullo_epi16(pixels, _mm_set_epi16(w, w, w, w, rest, rest, rest, rest));
  return _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
}

inline uint32_t Packed(__m128i channels) {
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(channels, _mm_setzero_si128())));
}
#endif

// The source's pixel at 16.16 fixed-point x, y, between its four nearest, edges held.
inline uint32_t Sample(const PixelRows& from, int64_t x, int64_t y) {
#if defined(__SSE2__)
  // Inside the picture both pairs of neighbours are side by side in memory.
  const int64_t column = x >> 16, row = y >> 16;
  if (x >= 0 && y >= 0 && column < from.width - 1 && row < from.height - 1) {
    const uint8_t* upper = from.first + static_cast<ptrdiff_t>(row) * from.pitch + column * 4;
    const uint32_t w = static_cast<uint32_t>(x >> 8) & 255;
    const short v = static_cast<short>((y >> 8) & 255), above = static_cast<short>(256 - v);
    return Packed(
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(Across(upper, w), _mm_set1_epi16(above)),
                                     _mm_mullo_epi16(Across(upper + from.pitch, w), _mm_set1_epi16(v))),
                       8));
  }
#endif
  const Between across = Locate(x, from.width), down = Locate(y, from.height);
  return Mix(
      Mix(PixelAt(from, across.first, down.first), PixelAt(from, across.second, down.first), across.weight),
      Mix(PixelAt(from, across.first, down.second), PixelAt(from, across.second, down.second), across.weight),
      down.weight);
}

// Each column's pixel mixed from the line's pixel at its first place and the next one.
void MixAlong(const uint8_t* line, const std::vector<Between>& columns, uint8_t* out) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const uint8_t* pair = line + static_cast<size_t>(columns[i].first) * 4;
#if defined(__SSE2__)
    const uint32_t pixel = Packed(Across(pair, columns[i].weight));
#else
    uint32_t first, second;
    std::memcpy(&first, pair, 4);
    std::memcpy(&second, pair + 4, 4);
    const uint32_t pixel = Mix(first, second, columns[i].weight);
#endif
    std::memcpy(out + i * 4, &pixel, 4);
  }
}

// Whether every pixel of the row's bytes has alpha 0.
bool Clear(const uint8_t* row, size_t bytes) {
  uint8_t alpha = 0;
  for (size_t i = 3; i < bytes; i += 4) alpha |= row[i];
  return alpha == 0;
}

// An upright copy at another size: each row of the source pair mixed once, top to bottom, then
// each pixel between two of that mixed row.
void CopyScaled(const PixelRows& from, const PixelRows& to, PixelBlit::Order order,
                const PixelBlit::Turn& turn, PixelBlit::Tint tint, bool blend) {
  constexpr double kOne = 65536;
  // The pixels whose centres lie inside the rectangle.
  const int left = std::max(0, static_cast<int>(std::ceil(turn.x - 0.5)));
  const int right = std::min(to.width, static_cast<int>(std::ceil(turn.x + turn.width - 0.5)));
  const int top = std::max(0, static_cast<int>(std::ceil(turn.y - 0.5)));
  const int bottom = std::min(to.height, static_cast<int>(std::ceil(turn.y + turn.height - 0.5)));
  if (left >= right || top >= bottom) return;
  const double scaleX = from.width / turn.width, scaleY = from.height / turn.height;
  static std::vector<Between> columns;  // main thread only, as drawing is
  columns.resize(static_cast<size_t>(right - left));
  for (int x = left; x < right; ++x) {
    double across = x + 0.5 - turn.x;
    if (turn.mirrored) across = turn.width - across;
    columns[static_cast<size_t>(x - left)] = Locate(std::llround((across * scaleX - 0.5) * kOne), from.width);
  }
  int firstColumn = from.width, lastColumn = 0;
  for (const Between& c : columns) {
    firstColumn = std::min(firstColumn, c.first);
    lastColumn = std::max(lastColumn, c.second);
  }
  static std::vector<uint8_t> mixed, row;
  // One pixel more than the source: the pixel after the last column is the last one again, so
  // each pixel's right neighbour can be read with it.
  mixed.resize(static_cast<size_t>(from.width + 1) * 4);
  row.resize(columns.size() * 4);
  const size_t spanBytes = static_cast<size_t>(lastColumn - firstColumn + 1) * 4;
  for (int y = top; y < bottom; ++y) {
    const Between down = Locate(std::llround(((y + 0.5 - turn.y) * scaleY - 0.5) * kOne), from.height);
    const uint8_t* upper = from.first + static_cast<ptrdiff_t>(down.first) * from.pitch + firstColumn * 4;
    const uint8_t* lower = from.first + static_cast<ptrdiff_t>(down.second) * from.pitch + firstColumn * 4;
    // A blended row from two clear rows of the source leaves the frame as it is (a layer's sky).
    if (blend && Clear(upper, spanBytes) && Clear(lower, spanBytes)) continue;
    uint8_t* out = mixed.data() + static_cast<size_t>(firstColumn) * 4;
    const uint32_t w = down.weight, rest = 256 - w;
    for (size_t i = 0; i < spanBytes; ++i)
      out[i] = static_cast<uint8_t>((upper[i] * rest + lower[i] * w) >> 8);
    std::memcpy(out + spanBytes, out + spanBytes - 4, 4);
    MixAlong(mixed.data(), columns, row.data());
    PixelBlit::Copy({row.data(), right - left, 1, 0},
                    {to.first + static_cast<ptrdiff_t>(y) * to.pitch + left * 4, right - left, 1, to.pitch},
                    order, tint, blend);
  }
}

}  // namespace

void PixelBlit::CopyTurned(const PixelRows& from, const PixelRows& to, Order order, const Turn& turn,
                           Tint tint, bool blend) {
  if (turn.width <= 0 || turn.height <= 0 || from.width <= 0 || from.height <= 0) return;
  if (turn.degrees == 0) return CopyScaled(from, to, order, turn, tint, blend);
  const double radians = turn.degrees * 3.14159265358979323846 / 180;
  const double cosine = std::cos(radians), sine = std::sin(radians);
  const double centreX = turn.x + turn.width / 2, centreY = turn.y + turn.height / 2;
  const double reachX = (std::fabs(cosine) * turn.width + std::fabs(sine) * turn.height) / 2;
  const double reachY = (std::fabs(sine) * turn.width + std::fabs(cosine) * turn.height) / 2;
  const int left = std::max(0, static_cast<int>(std::floor(centreX - reachX)));
  const int right = std::min(to.width, static_cast<int>(std::ceil(centreX + reachX)));
  const int top = std::max(0, static_cast<int>(std::floor(centreY - reachY)));
  const int bottom = std::min(to.height, static_cast<int>(std::ceil(centreY + reachY)));
  if (left >= right || top >= bottom) return;
  const double scaleX = from.width / turn.width, scaleY = from.height / turn.height;
  static std::vector<uint8_t> row;  // main thread only, as drawing is
  row.resize(static_cast<size_t>(right - left) * 4);
  // Source places in 16.16 fixed point, stepped along each row; outside [0, size) is off the picture.
  constexpr double kOne = 65536;
  const int64_t limitX = static_cast<int64_t>(from.width) << 16, limitY = static_cast<int64_t>(from.height)
                                                                          << 16;
  const int64_t stepX = std::llround(cosine * scaleX * kOne), stepY = std::llround(-sine * scaleY * kOne);
  for (int y = top; y < bottom; ++y) {
    // The first pixel's centre in the rectangle before it was turned.
    const double dx = left + 0.5 - centreX, dy = y + 0.5 - centreY;
    int64_t u = std::llround((dx * cosine + dy * sine + turn.width / 2) * scaleX * kOne);
    int64_t v = std::llround((-dx * sine + dy * cosine + turn.height / 2) * scaleY * kOne);
    int first = -1, count = 0;
    for (int x = left; x < right; ++x, u += stepX, v += stepY) {
      if (u < 0 || u >= limitX || v < 0 || v >= limitY) {
        if (first >= 0) break;  // the turned rectangle is convex: its row is one run
        continue;
      }
      if (first < 0) first = x;
      const uint32_t pixel = Sample(from, (turn.mirrored ? limitX - u : u) - 32768, v - 32768);
      std::memcpy(row.data() + static_cast<size_t>(count++) * 4, &pixel, 4);
    }
    if (count == 0) continue;
    Copy({row.data(), count, 1, 0},
         {to.first + static_cast<ptrdiff_t>(y) * to.pitch + first * 4, count, 1, to.pitch}, order, tint,
         blend);
  }
}

}  // namespace engine
