#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/render/pixel_buffer.h"

namespace engine {

struct RenderTexture;

/// A picture (RGBA) and its copy on the renderer, made when first drawn and refreshed
/// where it changed. Pictures made in memory keep their pixels on the CPU for partial
/// updates; a picture read from a file lets them go once the renderer has its copy and
/// reads the file again when they are asked for, so it is not held twice.
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Reads a PNG or JPEG file; empty with an error line when it cannot.
  static std::unique_ptr<Texture> FromFile(const std::filesystem::path& file);
  /// Decodes an encoded image held in memory (PNG or JPEG).
  static std::unique_ptr<Texture> FromEncoded(const std::vector<uint8_t>& bytes);
  /// A picture of the given size from straight (not premultiplied) RGBA bytes, or transparent.
  static std::unique_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba = nullptr);
  /// A picture that takes over the buffer's pixels (at least 1 x 1).
  static std::unique_ptr<Texture> FromPixels(PixelBuffer pixels);

  int Width() const;
  int Height() const;
  /// Alpha from 0 to 1 of the pixel at x, y (top-left origin); 0 outside.
  float AlphaAt(int x, int y) const;
  /// RGBA bytes of the whole picture, row by row. Writable pixels are kept from then on.
  uint8_t* Pixels();
  const uint8_t* Pixels() const;
  /// Marks a region as changed (after writing to Pixels) so the renderer's copy is refreshed there.
  void MarkDirty(int x, int y, int width, int height);
  /// Copies new pixels into a region and marks it changed.
  void Update(int x, int y, int width, int height, const uint8_t* rgba);
  /// Encodes the picture as PNG bytes.
  std::vector<uint8_t> EncodePng() const;
  /// Whether the decoded pixels are in memory now (not only in the renderer's copy).
  bool HoldsPixels() const { return !pixels_.Empty(); }

  /// The renderer's copy, made or refreshed as needed, for DrawContext::DrawQuad.
  RenderTexture* RendererTexture();

 private:
  explicit Texture(PixelBuffer pixels);
  /// The CPU pixels, read again from the file when they were let go.
  PixelBuffer& Buffer() const;
  /// Pixels about to be written: they can no longer be read back from the file.
  PixelBuffer& OwnedBuffer();

  std::filesystem::path file_;  // set while the pixels can be read again from it
  int width_ = 0, height_ = 0;
  mutable PixelBuffer pixels_;
  RenderTexture* texture_ = nullptr;
  uint64_t rendererGeneration_ = 0;
  bool dirty_ = true;
  int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
};

}  // namespace engine
