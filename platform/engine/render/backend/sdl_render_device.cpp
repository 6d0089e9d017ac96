#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/core/log.h"
#include "platform/engine/render/backend/render_device.h"

namespace engine {

struct RenderDevice::Handles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* offscreen = nullptr;
};

namespace {

// The engine's texture handle is SDL's texture, never dereferenced outside this file.
SDL_Texture* Sdl(RenderTexture* texture) {
  return reinterpret_cast<SDL_Texture*>(texture);
}

void SetHints() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) Log::Warning(std::string("Renderer: ") + IMG_GetError());
}

}  // namespace

bool RenderDevice::OpenWindow(const std::string& title, int width, int height, std::string& why) {
  Close();
  SetHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display: ") + SDL_GetError();
    return false;
  }
  handles = new Handles;
  handles->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  handles->renderer =
      handles->window ? SDL_CreateRenderer(handles->window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!handles->renderer) {
    why = std::string("cannot start: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(handles->renderer, SDL_BLENDMODE_BLEND);
  return true;
}

bool RenderDevice::OpenOffscreen(int width, int height, std::string& why) {
  Close();
  SetHints();
  handles = new Handles;
  handles->offscreen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  handles->renderer = handles->offscreen ? SDL_CreateSoftwareRenderer(handles->offscreen) : nullptr;
  if (!handles->renderer) {
    why = std::string("cannot start: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(handles->renderer, SDL_BLENDMODE_BLEND);
  return true;
}

void RenderDevice::Close() {
  if (!handles) return;
  if (handles->renderer) SDL_DestroyRenderer(handles->renderer);
  if (handles->window) SDL_DestroyWindow(handles->window);
  if (handles->offscreen) SDL_FreeSurface(handles->offscreen);
  delete handles;
  handles = nullptr;
}

bool RenderDevice::IsOpen() const {
  return handles != nullptr;
}
bool RenderDevice::IsHeadless() const {
  return handles && handles->offscreen;
}
bool RenderDevice::HasWindow() const {
  return handles && handles->window;
}

void RenderDevice::OutputSize(int& width, int& height) const {
  width = height = 0;
  SDL_GetRendererOutputSize(handles->renderer, &width, &height);
}

bool RenderDevice::ReadOutput(PixelBuffer& out, std::string& why) const {
  if (SDL_Surface* offscreen = handles->offscreen) {
    // The software renderer draws straight into the picture, which is RGBA already.
    out = PixelBuffer::FromRows(static_cast<const uint8_t*>(offscreen->pixels), offscreen->w, offscreen->h,
                                offscreen->pitch);
    return true;
  }
  int w = 0, h = 0;
  OutputSize(w, h);
  out = PixelBuffer::Transparent(w, h);
  if (SDL_RenderReadPixels(handles->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                           out.Pitch()) == 0)
    return true;
  why = SDL_GetError();
  return false;
}

void RenderDevice::ToggleFullscreen() {
  bool full = SDL_GetWindowFlags(handles->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(handles->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void RenderDevice::SetClip(const PixelRect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(handles->renderer, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
  // SDL takes an empty clip rectangle as "no clip": keep a one-pixel one off screen instead.
  if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(handles->renderer, &r);
}

void RenderDevice::Clear(RenderColor color) {
  SDL_SetRenderDrawColor(handles->renderer, color.r, color.g, color.b, color.a);
  SDL_RenderClear(handles->renderer);
}

void RenderDevice::Copy(RenderTexture* texture, PixelRect source, Rect destination, double degrees,
                        bool mirrored) {
  SDL_Rect src{source.x, source.y, source.width, source.height};
  SDL_FRect dst{destination.x, destination.y, destination.width, destination.height};
  SDL_RenderCopyExF(handles->renderer, Sdl(texture), &src, &dst, degrees, nullptr,
                    mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void RenderDevice::DrawTriangles(RenderTexture* texture, const RenderVertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) {
  static_assert(sizeof(RenderColor) == sizeof(SDL_Color));
  constexpr int stride = sizeof(RenderVertex);
  SDL_RenderGeometryRaw(handles->renderer, Sdl(texture), &vertices->position.x, stride,
                        reinterpret_cast<const SDL_Color*>(&vertices->color), stride, &vertices->uv.x, stride,
                        vertexCount, indices, indexCount, sizeof(int));
}

void RenderDevice::Present() {
  SDL_RenderPresent(handles->renderer);
}

RenderTexture* RenderDevice::CreateTexture(int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(handles->renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return reinterpret_cast<RenderTexture*>(texture);
}

void RenderDevice::UpdateTexture(RenderTexture* texture, PixelRect region, const uint8_t* first, int pitch) {
  SDL_Rect r{region.x, region.y, region.width, region.height};
  SDL_UpdateTexture(Sdl(texture), &r, first, pitch);
}

void RenderDevice::SetTextureTint(RenderTexture* texture, RenderColor tint) {
  SDL_SetTextureColorMod(Sdl(texture), tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(Sdl(texture), tint.a);
}

void RenderDevice::TextureSize(RenderTexture* texture, int& width, int& height) {
  width = height = 0;
  SDL_QueryTexture(Sdl(texture), nullptr, nullptr, &width, &height);
}

void RenderDevice::DestroyTexture(RenderTexture* texture) {
  SDL_DestroyTexture(Sdl(texture));
}

}  // namespace engine
