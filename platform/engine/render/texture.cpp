#include "platform/engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/core/log.h"
#include "platform/engine/render/renderer.h"

namespace engine {
namespace {

SDL_Surface* ToRgba(SDL_Surface* loaded) {
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

SDL_Surface* Transparent(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface) SDL_FillRect(surface, nullptr, 0);
  return surface;
}

}  // namespace

Texture::Texture(SDL_Surface* surface) : width_(surface->w), height_(surface->h), surface_(surface) {
  dirtyX1_ = width_;
  dirtyY1_ = height_;
}

Texture::~Texture() {
  if (texture_ && rendererGeneration_ == Renderer::Generation()) SDL_DestroyTexture(texture_);
  SDL_FreeSurface(surface_);
}

std::unique_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
  SDL_Surface* surface = ToRgba(IMG_Load(file.c_str()));
  if (!surface) {
    Log::Error("Texture: cannot read " + file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  auto texture = std::unique_ptr<Texture>(new Texture(surface));
  texture->file_ = file;
  return texture;
}

std::unique_ptr<Texture> Texture::FromEncoded(const std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = ToRgba(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!surface) {
    Log::Error(std::string("Texture: cannot decode the image: ") + IMG_GetError());
    return nullptr;
  }
  return std::unique_ptr<Texture>(new Texture(surface));
}

std::unique_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    if (rgba) {
      std::memcpy(row, rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                  static_cast<size_t>(surface->w) * 4);
    } else {
      std::memset(row, 0, static_cast<size_t>(surface->w) * 4);
    }
  }
  return std::unique_ptr<Texture>(new Texture(surface));
}

SDL_Surface* Texture::Surface() const {
  if (surface_) return surface_;
  SDL_Surface* read = ToRgba(IMG_Load(file_.c_str()));
  if (read && (read->w != width_ || read->h != height_)) {
    Log::Error("Texture: " + file_.string() + " changed size since it was first read");
    SDL_FreeSurface(read);
    read = nullptr;
  } else if (!read) {
    Log::Error("Texture: cannot read " + file_.string() + " again: " + IMG_GetError());
  }
  // A picture that cannot be read again answers as transparent rather than failing its callers.
  surface_ = read ? read : Transparent(width_, height_);
  return surface_;
}

SDL_Surface* Texture::OwnedSurface() {
  file_.clear();
  return Surface();
}

int Texture::Width() const {
  return width_;
}
int Texture::Height() const {
  return height_;
}

float Texture::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  SDL_Surface* surface = Surface();
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  return static_cast<float>(row[x * 4 + 3]) / 255.0f;
}

uint8_t* Texture::Pixels() {
  return static_cast<uint8_t*>(OwnedSurface()->pixels);
}
const uint8_t* Texture::Pixels() const {
  return static_cast<const uint8_t*>(Surface()->pixels);
}

void Texture::MarkDirty(int x, int y, int width, int height) {
  int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (x >= x1 || y >= y1) return;
  if (!dirty_) {
    dirtyX0_ = x, dirtyY0_ = y, dirtyX1_ = x1, dirtyY1_ = y1;
  } else {
    dirtyX0_ = std::min(dirtyX0_, x), dirtyY0_ = std::min(dirtyY0_, y);
    dirtyX1_ = std::max(dirtyX1_, x1), dirtyY1_ = std::max(dirtyY1_, y1);
  }
  dirty_ = true;
}

void Texture::Update(int x, int y, int width, int height, const uint8_t* rgba) {
  SDL_Surface* surface = OwnedSurface();
  for (int row = 0; row < height; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
    if (x0 >= x1) continue;
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + ty * surface->pitch + x0 * 4,
                rgba + (static_cast<size_t>(row) * width + (x0 - x)) * 4, static_cast<size_t>(x1 - x0) * 4);
  }
  MarkDirty(x, y, width, height);
}

std::vector<uint8_t> Texture::EncodePng() const {
  std::vector<uint8_t> bytes;
  SDL_RWops* rw = SDL_RWFromFP(tmpfile(), SDL_TRUE);
  if (!rw) return bytes;
  if (IMG_SavePNG_RW(Surface(), rw, 0) == 0) {
    Sint64 size = SDL_RWtell(rw);
    bytes.resize(static_cast<size_t>(size));
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    SDL_RWread(rw, bytes.data(), 1, bytes.size());
  }
  SDL_RWclose(rw);
  return bytes;
}

SDL_Texture* Texture::RendererTexture() {
  SDL_Renderer* renderer = Renderer::Handle();
  if (!renderer) return nullptr;
  if (texture_ && rendererGeneration_ != Renderer::Generation())
    texture_ = nullptr;  // went with its renderer
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) return nullptr;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    rendererGeneration_ = Renderer::Generation();
    dirty_ = true;
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = width_;
    dirtyY1_ = height_;
  }
  if (dirty_) {
    SDL_Surface* surface = Surface();
    SDL_Rect r{dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_};
    const auto* first = static_cast<const uint8_t*>(surface->pixels) + dirtyY0_ * surface->pitch + dirtyX0_ * 4;
    SDL_UpdateTexture(texture_, &r, first, surface->pitch);
    dirty_ = false;
    if (!file_.empty()) {
      SDL_FreeSurface(surface_);
      surface_ = nullptr;
    }
  }
  return texture_;
}

}  // namespace engine
