/*
 * Keeps a picture's CPU pixels and its copy on the render device in step. RendererTexture makes
 * the device copy when there is none, uploads the changed rectangle, then drops the CPU pixels if
 * the picture has a file. Buffer is the way back: it fills pixels_ from a pending worker read or
 * by decoding the file. Writers clear file_ through OwnedBuffer, so an upload then leaves the
 * pixels in place. ReadAhead and KeepPixelsReady start worker reads early, and a later draw hands
 * the result to the device.
 */
#include "platform/engine/render/texture.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/render/backend/image_codec.h"
#include "platform/engine/render/backend/render_device.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/renderer_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

PictureReader& Pictures() {
  return EngineContext::Current().renderer->pictures;
}

}  // namespace

Texture::Texture(PixelBuffer pixels)
    : width_(pixels.width), height_(pixels.height), pixels_(std::move(pixels)) {
  // dirty_ starts true, so the rectangle must cover the whole picture: a MarkDirty before the
  // first draw merges into it instead of replacing it.
  dirtyX1_ = width_;
  dirtyY1_ = height_;
}

Texture::~Texture() {
  ReleaseRendererCopy();
}

void Texture::ReleaseRendererCopy() {
  if (!texture_) return;
  EngineContext* engine = EngineContext::CurrentOrNull();
  // fileTextures holds plain pointers; the destructor comes through here, so the set is not left
  // pointing at a dead texture.
  if (engine && engine->renderer) engine->renderer->fileTextures.erase(this);
  // A copy from an earlier renderer generation went with that renderer and must not be destroyed
  // again.
  if (rendererGeneration_ == Renderer::Generation()) RenderDevice::DestroyTexture(texture_);
  texture_ = nullptr;
  if (!file_.empty()) pixels_ = {};
}

std::unique_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
  PictureReader::Result read;
  read.pixels = ImageCodec::Decode(file, read.why);
  return FromRead(file, std::move(read));
}

std::unique_ptr<Texture> Texture::FromRead(const std::filesystem::path& file, PictureReader::Result read) {
  if (!read.pixels) {
    Log::Error("Texture: cannot read " + file.string() + ": " + read.why);
    return nullptr;
  }
  auto texture = std::unique_ptr<Texture>(new Texture(std::move(*read.pixels)));
  // A set file_ is what lets the pixels be dropped after an upload; FromEncoded and FromPixels
  // leave it empty.
  texture->file_ = file;
  return texture;
}

std::unique_ptr<Texture> Texture::FromEncoded(const std::vector<uint8_t>& bytes) {
  std::string why;
  std::optional<PixelBuffer> pixels = ImageCodec::Decode(bytes.data(), bytes.size(), why);
  if (!pixels) {
    Log::Error("Texture: cannot decode the image: " + why);
    return nullptr;
  }
  return std::unique_ptr<Texture>(new Texture(std::move(*pixels)));
}

std::unique_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba) {
  PixelBuffer pixels = PixelBuffer::Transparent(std::max(width, 1), std::max(height, 1));
  if (rgba) {
    for (int y = 0; y < pixels.height; ++y) {
      std::memcpy(pixels.At(0, y), rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                  static_cast<size_t>(pixels.Pitch()));
    }
  }
  return FromPixels(std::move(pixels));
}

std::unique_ptr<Texture> Texture::FromPixels(PixelBuffer pixels) {
  assert(pixels.width > 0 && pixels.height > 0 &&
         pixels.rgba.size() == static_cast<size_t>(pixels.Pitch()) * pixels.height &&
         "a texture's buffer holds width x height RGBA pixels");
  return std::unique_ptr<Texture>(new Texture(std::move(pixels)));
}

PixelBuffer& Texture::Buffer() const {
  if (!pixels_.Empty()) return pixels_;
  PictureReader::Result read;
  if (reading_.valid()) {
    // Waits if the worker is still reading, and leaves reading_ invalid so that a new read can
    // start later.
    read = reading_.get();
  } else {
    read.pixels = ImageCodec::Decode(file_, read.why);
  }
  // The device copy, the dirty rectangle and the bounds checks all rely on the first size, so a
  // file that now decodes to another size counts as unreadable.
  if (read.pixels && (read.pixels->width != width_ || read.pixels->height != height_)) {
    Log::Error("Texture: " + file_.string() + " changed size since it was first read");
    read.pixels.reset();
  } else if (!read.pixels) {
    Log::Error("Texture: cannot read " + file_.string() + " again: " + read.why);
  }
  // A picture that cannot be read again answers as transparent rather than failing its callers.
  pixels_ = read.pixels ? std::move(*read.pixels) : PixelBuffer::Transparent(width_, height_);
  return pixels_;
}

PixelBuffer& Texture::OwnedBuffer() {
  file_.clear();
  return Buffer();
}

int Texture::Width() const {
  return width_;
}
int Texture::Height() const {
  return height_;
}

float Texture::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Byte 3 is alpha: 51 gives 0.2. If the pixels were dropped, this call pays for reading the
  // whole picture back.
  return static_cast<float>(Buffer().At(x, y)[3]) / 255.0f;
}

uint8_t* Texture::Pixels() {
  return OwnedBuffer().rgba.data();
}
const uint8_t* Texture::Pixels() const {
  return Buffer().rgba.data();
}

void Texture::MarkDirty(int x, int y, int width, int height) {
  // The far edges are taken before x and y are clamped, or the region would grow: on a 64 x 64
  // picture, x = -4 with width 10 marks columns 0 to 5, not 0 to 9.
  int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (x >= x1 || y >= y1) return;
  // A clean texture still stores the rectangle of its last upload, so the first mark replaces it.
  // Later marks grow one bounding box: (0,0)-(4,4) and (10,10)-(12,12) become (0,0)-(12,12).
  if (!dirty_) {
    dirtyX0_ = x, dirtyY0_ = y, dirtyX1_ = x1, dirtyY1_ = y1;
  } else {
    dirtyX0_ = std::min(dirtyX0_, x), dirtyY0_ = std::min(dirtyY0_, y);
    dirtyX1_ = std::max(dirtyX1_, x1), dirtyY1_ = std::max(dirtyY1_, y1);
  }
  dirty_ = true;
}

void Texture::Update(int x, int y, int width, int height, const uint8_t* rgba) {
  PixelBuffer& pixels = OwnedBuffer();
  for (int row = 0; row < height; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
    if (x0 >= x1) continue;
    // The source keeps its full row stride when clipped: with x = -2 and width = 5, row 1 starts
    // at source pixel 5 + 2 = 7 and copies 3 pixels.
    std::memcpy(pixels.At(x0, ty), rgba + (static_cast<size_t>(row) * width + (x0 - x)) * 4,
                static_cast<size_t>(x1 - x0) * 4);
  }
  MarkDirty(x, y, width, height);
}

std::vector<uint8_t> Texture::EncodePng() const {
  return ImageCodec::EncodePng(Buffer());
}

void Texture::GiveBackPixels() {
  if (!Renderer::HasWindow()) {
    // Headless runs repeat exactly: the pixels come back in the frame that wants them.
    MarkDirty(0, 0, width_, height_);
    return;
  }
  if (!reading_.valid()) {
    reading_ = Pictures().Read(file_, PictureReader::DecodedBytes(width_, height_));
    return;
  }
  // A zero wait only polls: the draw goes on without the pixels, and a later one looks again.
  if (reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  PictureReader::Result read = reading_.get();
  if (read.pixels && read.pixels->width == width_ && read.pixels->height == height_) {
    RenderDevice::UpdateTexture(texture_, {0, 0, width_, height_}, read.pixels->rgba.data(),
                                read.pixels->Pitch());
  } else {
    MarkDirty(0, 0, width_, height_);  // read as any other time, with its error line
  }
}

void Texture::ReadAhead() {
  if (file_.empty()) return;  // made in memory: its pixels never go
  // A run that draws only its screenshots lets go of nothing: pixels read for a frame it may never
  // draw would stay.
  if (EngineContext::Current().renderer->drawOnRequestOnly) return;
  held_ = true;
  offered_ = false;
  heldSince_ = EngineContext::Current().renderer->recordedFrames;
  KeepPixelsReady();
}

void Texture::KeepPixelsReady() {
  // A mark set at frame 100 still holds at frame 700 and expires at 701. Without a device copy the
  // pixels stay, since the first upload still needs them.
  if (held_ && EngineContext::Current().renderer->recordedFrames > heldSince_ + kHeldFrames) {
    // Never wanted at a new size: the device's copies serve, and the pixels go.
    held_ = false;
    if (texture_) pixels_ = {};
    reading_ = {};
  }
  if (!held_ || !pixels_.Empty() || reading_.valid()) return;
  // A current device copy that still has its own pixels needs nothing read; KeepPixelsReady has to
  // be called again to notice when they go.
  if (texture_ && rendererGeneration_ == Renderer::Generation() && RenderDevice::HoldsOwnPixels(texture_))
    return;
  reading_ = Pictures().Read(file_, PictureReader::DecodedBytes(width_, height_));
}

bool Texture::RestoreReadAhead() {
  if (RenderDevice::HoldsOwnPixels(texture_) || (pixels_.Empty() && !reading_.valid())) return false;
  // A draw that can do without them does not wait for them.
  if (pixels_.Empty() && !RenderDevice::WantsPixels(texture_) &&
      reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return false;
  // Blocks only when the device wants the pixels now; otherwise the checks above let through only
  // pixels in memory or a finished read.
  const PixelBuffer& pixels = Buffer();
  RenderDevice::UpdateTexture(texture_, {0, 0, width_, height_}, pixels.rgba.data(), pixels.Pitch());
  pixels_ = {};
  return true;
}

RenderTexture* Texture::RendererTexture() {
  RenderDevice* device = Renderer::Device();
  if (!device) return nullptr;
  if (texture_ && rendererGeneration_ != Renderer::Generation())
    texture_ = nullptr;  // went with its renderer
  if (!texture_) {
    texture_ = device->CreateTexture(width_, height_);
    if (!texture_) return nullptr;
    rendererGeneration_ = Renderer::Generation();
    // A new device copy has no content yet, so the whole picture is uploaded below, whatever was
    // marked before.
    dirty_ = true;
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = width_;
    dirtyY1_ = height_;
  }
  if (!file_.empty()) {
    RendererState& state = *EngineContext::Current().renderer;
    state.fileTextures.insert(this);
    lastDrawn_ = state.recordedFrames;
    // The mark stays past draws at sizes the device has copies for (a picture shown small by
    // one step and large by the next) until the device wants the pixels it let go. They are
    // offered once; read again after the device let them go, they wait for its asking.
    const bool wanted = RenderDevice::WantsPixels(texture_);
    if (held_ && !dirty_ && (!offered_ || wanted) && RestoreReadAhead()) offered_ = true;
    if (wanted) {
      held_ = false;
      // Asked again because RestoreReadAhead may just have met the need; wanted keeps the earlier
      // answer, which ends the mark either way.
      if (RenderDevice::WantsPixels(texture_)) GiveBackPixels();
    }
  }
  // Told on each draw, since a write may have cleared file_ after the last one.
  RenderDevice::SetRecoverable(texture_, !file_.empty());
  if (dirty_) {
    const PixelBuffer& pixels = Buffer();
    // The pointer starts at the first dirty pixel while the pitch spans a whole picture row, so
    // each step lands on the rectangle's next row.
    RenderDevice::UpdateTexture(texture_, {dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_},
                                pixels.At(dirtyX0_, dirtyY0_), pixels.Pitch());
    dirty_ = false;
    if (!file_.empty()) {
      pixels_ = {};
      held_ = false;  // the device has every pixel, fresh
    }
  }
  return texture_;
}

}  // namespace engine
