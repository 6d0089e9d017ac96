#pragma once

#include <cstdint>

namespace engine {

/// Rows of 32-bit pixels: the first row, its width and height in pixels, bytes between rows.
struct PixelRows {
  uint8_t* first = nullptr;
  int width = 0, height = 0, pitch = 0;
};

/// The software rasteriser's copies of one picture onto another of the same size, pixel for
/// pixel as SDL's own blitters give them (so a frame looks the same either way), in loops the
/// compiler can vectorise: SDL takes a generic, pixel-at-a-time path for the formats drawn here.
/// The source is RGBA bytes with straight alpha; the destination is RGBA or BGRA (a window's
/// surface), its fourth byte alpha or unused.
class PixelBlit {
 public:
  enum class Order { Rgba, Bgra };

  struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool IsWhite() const { return r == 255 && g == 255 && b == 255; }
  };

  /// Copies `from` onto `to` (both width x height): replaced when `blend` is false, else blended
  /// by the source's alpha; each source pixel multiplied by the tint first.
  static void Copy(const PixelRows& from, const PixelRows& to, Order order, Tint tint, bool blend);
  /// Blends a colour over the whole of `to`, as SDL's blended fill does (the colour multiplied by
  /// its alpha laid over the rest): a copy of white tinted by it.
  static void Fill(const PixelRows& to, Order order, Tint color);

  /// Where a turned copy lands, in the destination's pixels: the rectangle it covers before it
  /// is turned clockwise by `degrees` about its centre, mirrored left to right first.
  struct Turn {
    double x = 0, y = 0, width = 0, height = 0, degrees = 0;
    bool mirrored = false;
  };
  /// Copies the whole of `from` onto `to` placed as `turn` says, each pixel sampled between the
  /// four nearest of the source (the edges held), then tinted and blended or replaced as Copy does.
  /// Pixels of `to` outside the turned rectangle stay as they are.
  static void CopyTurned(const PixelRows& from, const PixelRows& to, Order order, const Turn& turn, Tint tint,
                         bool blend);
};

}  // namespace engine
