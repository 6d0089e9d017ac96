#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A picture in memory: straight (not premultiplied) RGBA bytes, row by row with no
/// padding between rows.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  /// A transparent picture of the given size.
  static PixelBuffer Transparent(int width, int height) {
    return {width, height,
            std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)};
  }
  /// A copy of RGBA rows that start `pitch` bytes apart (padded rows lose their padding).
  static PixelBuffer FromRows(const uint8_t* first, int width, int height, int pitch) {
    PixelBuffer pixels{width, height, {}};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    pixels.rgba.reserve(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = first + static_cast<ptrdiff_t>(y) * pitch;
      pixels.rgba.insert(pixels.rgba.end(), row, row + rowBytes);
    }
    return pixels;
  }

  bool Empty() const { return rgba.empty(); }
  int Pitch() const { return width * 4; }
  uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

}  // namespace engine
