#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>

namespace content_build {

/// Pixel rectangle, x and y the top-left corner, y down.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

/// A premultiplied ARGB picture backed by a cairo image surface.
class Image {
 public:
  Image() = default;
  Image(int width, int height);
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image();

  /// Reads a PNG; absent when the file is missing or not a PNG.
  static std::optional<Image> Load(const std::string& path);
  /// Writes a PNG, creating its folder; false (and an error line) when it cannot.
  bool Save(const std::string& path) const;

  int Width() const { return width; }
  int Height() const { return height; }
  bool Valid() const { return surface != nullptr; }
  cairo_surface_t* Surface() const { return surface; }

  uint32_t Pixel(int x, int y) const;
  /// Direct access to row y for filters; call MarkDirty() after writing.
  uint32_t* Row(int y) const;
  void MarkDirty() { cairo_surface_mark_dirty(surface); }
  uint8_t Alpha(int x, int y) const { return static_cast<uint8_t>(Pixel(x, y) >> 24); }

  /// The smallest rectangle holding every pixel with alpha above the threshold; empty when none.
  PixelRect OpaqueBounds(uint8_t threshold = 0) const;
  Image Crop(PixelRect rect) const;
  /// Sum of alpha over the picture, in full pixels (255 = 1).
  double Coverage() const;

 private:
  void Flush() const { cairo_surface_flush(surface); }

  cairo_surface_t* surface = nullptr;
  int width = 0;
  int height = 0;
};

}  // namespace content_build
