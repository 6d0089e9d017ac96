#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/render/picture_reader.h"
#include "platform/engine/render/pixel_buffer.h"

namespace engine {

struct RenderTexture;

/// A picture (RGBA) and its copy on the renderer, made when first drawn and refreshed
/// where it changed. Pictures made in memory keep their pixels on the CPU for partial
/// updates; a picture read from a file lets them go once the renderer has its copy and
/// reads the file again when they are asked for, so it is not held twice. Main thread, but
/// for one case: a picture made in memory may be read through a const reference (Width,
/// Height, Pixels, EncodePng) on another thread while the main thread only draws it, since
/// drawing never changes or lets go of such a picture's pixels.
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Reads a PNG or JPEG file; empty with an error line when it cannot.
  static std::unique_ptr<Texture> FromFile(const std::filesystem::path& file);
  /// The texture of a file read by the picture reader; empty, with the error line, when it
  /// could not be read.
  static std::unique_ptr<Texture> FromRead(const std::filesystem::path& file, PictureReader::Result read);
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
  /// Lets the renderer's copy go (and the pixels, for a picture read from a file, which is
  /// read again when next drawn). The renderer does so for pictures from files not drawn for
  /// a while, so that those of a step that ended do not stay.
  void ReleaseRendererCopy();
  /// The frame the renderer's copy was last asked for, counted in recorded frames.
  uint64_t LastDrawnFrame() const { return lastDrawn_; }
  /// Its pixels are wanted soon: a picture from a file reads them again on a worker whenever
  /// they were let go, and keeps them ready until the device wants them (a draw at a size it
  /// has no copy for), so that draw reads nothing; a mark not used within kHeldFrames goes.
  void ReadAhead();
  static constexpr uint64_t kHeldFrames = 600;
  /// Whether it waits for the draw it was read ahead for.
  bool HeldForNextDraw() const { return held_; }
  /// Starts reading again the pixels of a picture held for its next draw that were let go.
  void KeepPixelsReady();

 private:
  explicit Texture(PixelBuffer pixels);
  /// The CPU pixels, read again from the file when they were let go.
  PixelBuffer& Buffer() const;
  /// Gives the device the pixels it let go: read again at once headless, on a worker in a window.
  void GiveBackPixels();
  /// Gives the device back the pixels read ahead for it, when it let its own go; false when
  /// it holds them or they are not read yet (and not wanted now).
  bool RestoreReadAhead();
  /// Pixels about to be written: they can no longer be read back from the file.
  PixelBuffer& OwnedBuffer();

  std::filesystem::path file_;  // set while the pixels can be read again from it
  int width_ = 0, height_ = 0;
  mutable PixelBuffer pixels_;
  RenderTexture* texture_ = nullptr;
  // The file read again on a worker: ahead of a draw, or in a window for a device that let
  // the pixels go.
  mutable std::future<PictureReader::Result> reading_;
  uint64_t rendererGeneration_ = 0;
  uint64_t lastDrawn_ = 0;
  uint64_t heldSince_ = 0;
  bool dirty_ = true;
  bool held_ = false;
  bool offered_ = false;  // the pixels read ahead were given to the device since the mark
  int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
};

}  // namespace engine
