#include "platform/engine/render/renderer.h"

#include <malloc.h>

#include <algorithm>
#include <functional>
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
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

constexpr int kOwnMappingBytes = 1 << 20;
// In a window, a copy that has moved less than a pixel anywhere since it was drawn stays as drawn.
constexpr float kHeldPixels = 1;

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

// Every drawable's calls, in drawing order: world sprites by sorting layer and order, then the canvases.
void RecordFrame(DrawList& list, const Camera& camera, std::vector<Sprite*>* unread) {
  DrawContext context(list, camera);
  context.unread = unread;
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
}

// Lets go of the pictures from files that no recent frame drew (a step that ended, a frame
// of an animation long past): they are read again if drawn again. One read ahead for its next
// draw stays, its pixels read again if the device let them go.
void ReleaseUnused(RendererState& state) {
  constexpr uint64_t kUnusedFrames = 90;
  constexpr uint64_t kEvery = 30;
  if (state.recordedFrames % kEvery != 0) return;
  std::vector<Texture*> unused;
  for (Texture* texture : state.fileTextures) {
    if (texture->HeldForNextDraw()) {
      texture->KeepPixelsReady();
    } else if (texture->LastDrawnFrame() + kUnusedFrames < state.recordedFrames) {
      unused.push_back(texture);
    }
  }
  for (Texture* texture : unused) texture->ReleaseRendererCopy();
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

bool Renderer::Init(bool headless, int width, int height, const std::string& title, RendererChoice choice) {
  auto& state = State();
  Shutdown();
  std::string why;
  bool opened = headless ? state.device.OpenOffscreen(width, height, why)
                         : state.device.OpenWindow(title, width, height, choice, why);
  if (!opened) {
    Log::Error("Renderer: " + why);
    return false;
  }
  if (!headless) Log::Debug("Renderer: drawing with " + state.device.Description());
  // Pictures are large and come and go: they are given their own mappings, which go back to
  // the system when freed, rather than leaving the heap at its highest.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  ++state.generation;
  state.wholeNext = true;
  state.drawnFrames = 0;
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
bool Renderer::IsAccelerated() {
  return State().device.IsAccelerated();
}
void Renderer::Invalidate() {
  State().wholeNext = true;
}
void Renderer::SetHidden(bool hidden) {
  auto& state = State();
  if (state.hidden && !hidden) state.wholeNext = true;
  state.hidden = hidden;
}
uint64_t Renderer::DrawnFrames() {
  return State().drawnFrames;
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
  state.wholeNext = true;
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

namespace {

// Reads the pictures a frame shows for the first time, largest first, each handed to the device as
// it comes so that its own pixels go; after each one larger than the frame, `drawUnseen` draws the
// frame without showing it, so that the device keeps only its copy at the drawn size before the
// next large one arrives.
void ReadInTurn(std::vector<Sprite*> unread, const std::function<void()>& drawUnseen) {
  std::sort(unread.begin(), unread.end());
  unread.erase(std::unique(unread.begin(), unread.end()), unread.end());
  // Largest first: each is drawn at its size before the next large one is handed over.
  std::stable_sort(unread.begin(), unread.end(),
                   [](const Sprite* a, const Sprite* b) { return a->DecodedBytes() > b->DecodedBytes(); });
  const size_t frameBytes = PictureReader::DecodedBytes(Screen::Width(), Screen::Height());
  size_t asked = 0, held = 0;
  for (size_t taken = 0; taken < unread.size(); ++taken) {
    // The bytes asked for and not yet on the device stay within the reader's budget, so a large
    // picture's pixels and its upload never meet another large picture's.
    while (asked < unread.size() &&
           (asked == taken || held + unread[asked]->DecodedBytes() <= PictureReader::kDefaultBudget)) {
      held += unread[asked]->DecodedBytes();
      unread[asked++]->ReadAhead();
    }
    Sprite* sprite = unread[taken];
    Texture* texture = sprite->GetTexture();
    if (texture) texture->RendererTexture();
    held -= sprite->DecodedBytes();
    // A picture larger than the frame is drawn now, at its size in the frame: its copy at that
    // size is made while the device's copy of the whole is the only other large one held, and the
    // whole then goes.
    if (texture && sprite->DecodedBytes() > frameBytes) drawUnseen();
  }
}

}  // namespace

void Renderer::PrepareFirstFrame() {
  auto& state = State();
  Camera* camera = Camera::Main();
  if (!state.device.IsOpen() || !camera) return;
  const bool wholePixels = state.device.PlacesWholePixels();
  auto record = [&](std::vector<Sprite*>* unread) {
    state.frame.Begin(Screen::Width(), Screen::Height(), {0, 0, 0, 255}, wholePixels);
    RecordFrame(state.frame, *camera, unread);
  };
  // Nothing is drawn now (a hidden window, a run that draws only its screenshots): the pictures
  // are read when a frame is drawn, rather than held whole from now on by a scene that may never
  // show them.
  if (state.hidden || state.drawOnRequestOnly) return;
  std::vector<Sprite*> unread;
  record(&unread);
  ReadInTurn(std::move(unread), [&] {
    std::vector<Sprite*> later;
    record(&later);
    state.frame.Draw(state.device);
  });
  state.wholeNext = true;
}

void Renderer::RenderFrame() {
  auto& state = State();
  if (!state.device.IsOpen() || state.hidden) return;
  if (state.drawOnRequestOnly && state.pendingScreenshot.empty()) return;
  Camera* camera = Camera::Main();
  Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  const RenderColor background{static_cast<uint8_t>(bg.r * 255), static_cast<uint8_t>(bg.g * 255),
                               static_cast<uint8_t>(bg.b * 255), 255};
  const bool wholePixels = state.device.PlacesWholePixels();
  state.frame.Begin(Screen::Width(), Screen::Height(), background, wholePixels);
  if (camera) {
    // The pictures this frame shows for the first time are read on every core, within the reader's
    // budget, and handed over in turn.
    std::vector<Sprite*> unread;
    RecordFrame(state.frame, *camera, &unread);
    if (!unread.empty()) {
      if (state.drawOnRequestOnly) {
        Sprite::ReadAll(unread);
      } else {
        ReadInTurn(std::move(unread), [&] {
          std::vector<Sprite*> later;
          state.frame.Begin(Screen::Width(), Screen::Height(), background, wholePixels);
          RecordFrame(state.frame, *camera, &later);
          state.frame.Draw(state.device);
        });
      }
      state.frame.Begin(Screen::Width(), Screen::Height(), background, wholePixels);
      // Those still unread lie under a drawing that covers the frame: gathered, not read.
      std::vector<Sprite*> covered;
      RecordFrame(state.frame, *camera, &covered);
    }
  }
  ++state.recordedFrames;
  ReleaseUnused(state);

  const bool wanted = !state.pendingScreenshot.empty();
  // A slow turn is drawn again once it shows, not for every fraction of a pixel it turns.
  if (state.device.HasWindow()) state.frame.HoldSmallMoves(state.shown, kHeldPixels);
  std::vector<PixelRect> changed;
  if (!state.wholeNext) {
    changed = state.frame.Changes(state.shown);
    if (changed.empty() && !wanted) return;  // nothing moved: nothing is drawn
  }
  // A picture the device does not keep is drawn whole; a kept one only where it changed.
  const bool whole = state.wholeNext || !state.device.KeepsFrames();
  if (whole) {
    state.frame.Draw(state.device);
  } else if (!changed.empty()) {
    state.frame.Draw(state.device, changed);
  }
  // A picture left out for want of its pixels is drawn with the next frame, which would
  // otherwise find nothing changed there.
  state.wholeNext = state.device.TakeIncomplete();
  if (whole || !changed.empty()) ++state.drawnFrames;
  if (wanted) {
    Capture(state.pendingScreenshot);
    state.pendingScreenshot.clear();
  }
  if (whole) {
    state.device.Present();
  } else if (!changed.empty()) {
    state.device.Present(changed);
  }
  std::swap(state.frame, state.shown);
}

}  // namespace engine
