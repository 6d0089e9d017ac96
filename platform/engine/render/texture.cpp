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

}  // namespace

Texture::Texture(SDL_Surface* surface) : surface_(surface) {
  dirtyX1_ = surface_->w;
  dirtyY1_ = surface_->h;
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
  return std::unique_ptr<Texture>(new Texture(surface));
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

int Texture::Width() const {
  return surface_->w;
}
int Texture::Height() const {
  return surface_->h;
}

float Texture::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  return static_cast<float>(row[x * 4 + 3]) / 255.0f;
}

uint8_t* Texture::Pixels() {
  return static_cast<uint8_t*>(surface_->pixels);
}
const uint8_t* Texture::Pixels() const {
  return static_cast<const uint8_t*>(surface_->pixels);
}

void Texture::MarkDirty(int x, int y, int width, int height) {
  int x1 = std::min(x + width, surface_->w), y1 = std::min(y + height, surface_->h);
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
  for (int row = 0; row < height; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= surface_->h) continue;
    int x0 = std::max(x, 0), x1 = std::min(x + width, surface_->w);
    if (x0 >= x1) continue;
    std::memcpy(Pixels() + ty * surface_->pitch + x0 * 4,
                rgba + (static_cast<size_t>(row) * width + (x0 - x)) * 4, static_cast<size_t>(x1 - x0) * 4);
  }
  MarkDirty(x, y, width, height);
}

std::vector<uint8_t> Texture::EncodePng() const {
  std::vector<uint8_t> bytes;
  SDL_RWops* rw = SDL_RWFromFP(tmpfile(), SDL_TRUE);
  if (!rw) return bytes;
  if (IMG_SavePNG_RW(surface_, rw, 0) == 0) {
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
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, surface_->w,
                                 surface_->h);
    if (!texture_) return nullptr;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    rendererGeneration_ = Renderer::Generation();
    dirty_ = true;
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = surface_->w;
    dirtyY1_ = surface_->h;
  }
  if (dirty_) {
    SDL_Rect r{dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_};
    SDL_UpdateTexture(texture_, &r, Pixels() + dirtyY0_ * surface_->pitch + dirtyX0_ * 4, surface_->pitch);
    dirty_ = false;
  }
  return texture_;
}

}  // namespace engine
