#include "platform/engine/render/renderer.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/backend/image_codec.h"
#include "platform/engine/render/backend/render_device.h"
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
  PixelBuffer shot;
  std::string why;
  if (!State().device.ReadOutput(shot, why)) {
    Log::Error("Screenshot: cannot read the frame: " + why);
    return;
  }
  if (!ImageCodec::SavePng(shot, file)) Log::Error("Screenshot: cannot write " + file.string());
}

}  // namespace

bool Renderer::Init(bool headless, int width, int height, const std::string& title) {
  auto& state = State();
  Shutdown();
  std::string why;
  bool opened = headless ? state.device.OpenOffscreen(width, height, why)
                         : state.device.OpenWindow(title, width, height, why);
  if (!opened) {
    Log::Error("Renderer: " + why);
    return false;
  }
  ++state.generation;
  SyncScreenSize();
  return true;
}

void Renderer::Shutdown() {
  auto& state = State();
  if (!state.device.IsOpen()) return;
  state.device.Close();
  // The textures' copies went with the device: a texture freed later must not free its copy again.
  ++state.generation;
}

bool Renderer::IsHeadless() {
  return State().device.IsHeadless();
}
bool Renderer::HasWindow() {
  return State().device.HasWindow();
}
RenderDevice* Renderer::Device() {
  auto& state = State();
  return state.device.IsOpen() ? &state.device : nullptr;
}
uint64_t Renderer::Generation() {
  return State().generation;
}

void Renderer::SyncScreenSize() {
  auto& state = State();
  if (!state.device.IsOpen()) return;
  int w = 0, h = 0;
  state.device.OutputSize(w, h);
  Screen::SetSize(w, h);
}

void Renderer::ToggleFullscreen() {
  if (HasWindow()) State().device.ToggleFullscreen();
}

void Renderer::ResizeOffscreen(int width, int height) {
  if (!IsHeadless()) return;
  Init(true, width, height, "");
}

void Renderer::RequestScreenshot(const std::filesystem::path& file) {
  State().pendingScreenshot = file;
}

void Renderer::SetDrawOnRequestOnly(bool onRequestOnly) {
  State().drawOnRequestOnly = onRequestOnly;
}

bool Renderer::SaveLastFrame(const std::filesystem::path& file) {
  if (!IsHeadless()) return false;
  Capture(file);
  return true;
}

void Renderer::RenderFrame() {
  auto& state = State();
  if (!state.device.IsOpen()) return;
  if (state.drawOnRequestOnly && state.pendingScreenshot.empty()) return;
  state.device.SetClip(nullptr);
  Camera* camera = Camera::Main();
  Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  state.device.Clear({static_cast<uint8_t>(bg.r * 255), static_cast<uint8_t>(bg.g * 255),
                      static_cast<uint8_t>(bg.b * 255), 255});
  if (camera) {
    DrawContext context(state.device, *camera);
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
    state.device.SetClip(nullptr);
  }
  if (!state.pendingScreenshot.empty()) {
    Capture(state.pendingScreenshot);
    state.pendingScreenshot.clear();
  }
  state.device.Present();
}

}  // namespace engine
