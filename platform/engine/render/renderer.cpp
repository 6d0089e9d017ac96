#include "platform/engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/drawable.h"
#include "platform/engine/render/renderer_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

RendererState& State() {
  return *EngineContext::Current().renderer;
}

struct DrawItem {
  Drawable* drawable;
  size_t sequence;
};

void CollectWorld(SceneObject* o, std::vector<DrawItem>& items, std::vector<Canvas*>& canvases,
                  size_t& sequence) {
  if (!o->ActiveInHierarchy()) return;
  if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
    canvases.push_back(canvas);
    return;
  }
  for (auto& c : o->Components()) {
    if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->IsActiveAndEnabled())
      items.push_back({d, sequence++});
  }
  for (SceneObject* child : o->Children()) CollectWorld(child, items, canvases, sequence);
}

void DrawTree(SceneObject* o, DrawContext& context) {
  if (!o->ActiveInHierarchy()) return;
  std::vector<DrawModifier*> modifiers;
  for (auto& c : o->Components()) {
    if (auto* m = dynamic_cast<DrawModifier*>(c.get()); m && m->IsActiveAndEnabled()) {
      m->Begin(context);
      modifiers.push_back(m);
    }
  }
  for (auto& c : o->Components()) {
    if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->IsActiveAndEnabled()) d->Draw(context);
  }
  for (SceneObject* child : o->Children()) DrawTree(child, context);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) (*it)->End(context);
}

void Capture(const std::filesystem::path& file) {
  auto& state = State();
  if (state.offscreen) {
    if (IMG_SavePNG(state.offscreen, file.c_str()) != 0)
      Log::Error("Screenshot: cannot write " + file.string());
    return;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(state.renderer, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (shot &&
      SDL_RenderReadPixels(state.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0) {
    if (IMG_SavePNG(shot, file.c_str()) != 0) Log::Error("Screenshot: cannot write " + file.string());
  } else {
    Log::Error(std::string("Screenshot: cannot read the frame: ") + SDL_GetError());
  }
  SDL_FreeSurface(shot);
}

}  // namespace

bool Renderer::Init(bool headless, int width, int height, const std::string& title) {
  auto& state = State();
  Shutdown();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) Log::Warning(std::string("Renderer: ") + IMG_GetError());
  if (headless) {
    state.offscreen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    state.renderer = state.offscreen ? SDL_CreateSoftwareRenderer(state.offscreen) : nullptr;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Renderer: no display: ") + SDL_GetError());
      return false;
    }
    state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    state.renderer = state.window ? SDL_CreateRenderer(state.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  }
  if (!state.renderer) {
    Log::Error(std::string("Renderer: cannot start: ") + SDL_GetError());
    Shutdown();
    return false;
  }
  SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_BLEND);
  ++state.generation;
  SyncScreenSize();
  return true;
}

void Renderer::Shutdown() {
  auto& state = State();
  if (state.renderer) {
    // Its textures go with it: a texture still holding one must not free it again.
    ++state.generation;
    SDL_DestroyRenderer(state.renderer);
  }
  if (state.window) SDL_DestroyWindow(state.window);
  if (state.offscreen) SDL_FreeSurface(state.offscreen);
  state.renderer = nullptr;
  state.window = nullptr;
  state.offscreen = nullptr;
}

bool Renderer::IsHeadless() {
  return State().offscreen != nullptr;
}
SDL_Renderer* Renderer::Handle() {
  return State().renderer;
}
SDL_Window* Renderer::Window() {
  return State().window;
}
uint64_t Renderer::Generation() {
  return State().generation;
}

void Renderer::SyncScreenSize() {
  auto& state = State();
  if (!state.renderer) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(state.renderer, &w, &h);
  Screen::SetSize(w, h);
}

void Renderer::ResizeOffscreen(int width, int height) {
  if (!IsHeadless()) return;
  Init(true, width, height, "");
}

void Renderer::RequestScreenshot(const std::filesystem::path& file) {
  State().pendingScreenshot = file;
}

void Renderer::SetDrawOnRequestOnly(bool onRequestOnly) { State().drawOnRequestOnly = onRequestOnly; }

bool Renderer::SaveLastFrame(const std::filesystem::path& file) {
  if (!State().offscreen) return false;
  Capture(file);
  return true;
}

void Renderer::RenderFrame() {
  auto& state = State();
  if (!state.renderer) return;
  if (state.drawOnRequestOnly && state.pendingScreenshot.empty()) return;
  SDL_RenderSetClipRect(state.renderer, nullptr);
  Camera* camera = Camera::Main();
  Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  SDL_SetRenderDrawColor(state.renderer, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                         static_cast<Uint8>(bg.b * 255), 255);
  SDL_RenderClear(state.renderer);
  if (camera) {
    DrawContext context(state.renderer, *camera);
    std::vector<DrawItem> items;
    std::vector<Canvas*> canvases;
    size_t sequence = 0;
    for (SceneObject* root : World::Roots()) CollectWorld(root, items, canvases, sequence);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.drawable->sortingLayer != b.drawable->sortingLayer)
        return a.drawable->sortingLayer < b.drawable->sortingLayer;
      if (a.drawable->sortingOrder != b.drawable->sortingOrder)
        return a.drawable->sortingOrder < b.drawable->sortingOrder;
      return a.sequence < b.sequence;
    });
    for (const DrawItem& item : items) item.drawable->Draw(context);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
      canvas->Fit();
      DrawTree(canvas->Owner(), context);
    }
    SDL_RenderSetClipRect(state.renderer, nullptr);
  }
  if (!state.pendingScreenshot.empty()) {
    Capture(state.pendingScreenshot);
    state.pendingScreenshot.clear();
  }
  SDL_RenderPresent(state.renderer);
}

}  // namespace engine
