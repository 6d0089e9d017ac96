#include "platform/engine/render/backend/pixel_blit.h"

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
  // One row of white, read again for every row.
  static std::vector<uint8_t> white;  // main thread only, as drawing is
  if (white.size() < static_cast<size_t>(to.width) * 4) white.assign(static_cast<size_t>(to.width) * 4, 255);
  Copy({white.data(), to.width, to.height, 0}, to, order, color, true);
}

}  // namespace engine
