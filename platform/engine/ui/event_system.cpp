/*
 * Turns the pointer's position and button into press, drag, release and click events for UI
 * components. Each frame Process compares the input with the state kept in the engine context; a
 * press looks for the object under the pointer, and the handlers found then are kept until
 * release. Raycasts walk the hierarchy in drawing order and keep the last hit, which is the
 * topmost. An event goes to the nearest component that accepts it, on the hit object or an
 * ancestor.
 */
#include "platform/engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/pointer_event.h"
#include "platform/engine/ui/pointer_state.h"

namespace engine {
namespace {

PointerState& State() {
  return *EngineContext::Current().pointer;
}

// The walk stops at an active canvas, so a canvas nested in it is not listed again but visited
// with the outer one.
void CollectCanvases(SceneObject* o, std::vector<Canvas*>& out) {
  if (!o->ActiveInHierarchy()) return;
  if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
    out.push_back(canvas);
    return;
  }
  for (SceneObject* child : o->Children()) CollectCanvases(child, out);
}

bool Contains(const SceneObject& ancestor, const SceneObject* o) {
  for (; o; o = o->Parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

// A walk in drawing order, so the last hit is the topmost. With `above` set, only hits drawn
// after that object, outside it, count.
struct RaycastWalk {
  Vec2 world;
  const SceneObject* above = nullptr;
  bool passed = true;
  SceneObject* hit = nullptr;

  void Hit(SceneObject* o) {
    if (passed) hit = o;
  }
  // A subtree drawn or skipped whole: everything after it is drawn after what it holds.
  void Leave(const SceneObject* o) {
    if (above && Contains(*o, above)) passed = true;
  }
};

// Every way out goes through Leave, so that objects after `above` count even when it sits in a
// subtree that was skipped.
void Visit(SceneObject* o, RaycastWalk& walk) {
  if (!o->ActiveInHierarchy()) return walk.Leave(o);
  if (auto* group = o->GetComponent<CanvasGroup>();
      group && group->IsActiveAndEnabled() && !group->blocksRaycasts) {
    return walk.Leave(o);
  }
  if (auto* mask = o->GetComponent<Mask>();
      mask && mask->IsActiveAndEnabled() && !mask->Contains(walk.world)) {
    // Children outside the mask are clipped away, but the mask's own picture may still be hit.
    if (auto* g = o->GetComponent<Graphic>();
        g && g->IsActiveAndEnabled() && g->raycastTarget && g->HitTest(walk.world)) {
      walk.Hit(o);
    }
    return walk.Leave(o);
  }
  for (auto& c : o->Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->IsActiveAndEnabled() && g->raycastTarget && g->HitTest(walk.world)) walk.Hit(o);
  }
  for (SceneObject* child : o->Children()) Visit(child, walk);
  walk.Leave(o);
}

// The active canvases, in the order they are drawn.
std::vector<Canvas*> CanvasesInDrawingOrder() {
  std::vector<Canvas*> canvases;
  for (SceneObject* root : World::Roots()) CollectCanvases(root, canvases);
  // Canvases with equal sortingOrder keep their hierarchy order; an unstable sort could swap which
  // one is on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

PointerHandler* AsHandler(Component* c, PointerEventType type) {
  auto* handler = dynamic_cast<PointerHandler*>(c);
  return handler && c->IsActiveAndEnabled() && handler->HandlesPointer(type) ? handler : nullptr;
}

// A hit on a label without a handler of its own reaches the button above it this way.
Component* FindHandler(SceneObject* o, PointerEventType type) {
  for (; o; o = o->Parent()) {
    for (auto& c : o->Components()) {
      if (AsHandler(c.get(), type)) return c.get();
    }
  }
  return nullptr;
}

// The handler is checked again at each send, since it may have been disabled after the press found
// it.
void Send(const Ref<Component>& target, PointerEventType type, PointerEventData& data) {
  if (Component* c = target.Get()) {
    if (PointerHandler* handler = AsHandler(c, type)) handler->OnPointerEvent(type, data);
  }
}

}  // namespace

void EventSystem::Install() {
  World::AddSystem(FrameStage::AfterInput, [] { Process(); });
}

SceneObject* EventSystem::Raycast(Vec2 screenPoint) {
  const Camera* camera = Camera::Main();
  if (!camera) return nullptr;
  std::vector<Canvas*> canvases = CanvasesInDrawingOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    RaycastWalk walk{camera->ScreenToWorldPoint(screenPoint).xy()};
    Visit((*it)->Owner(), walk);
    if (walk.hit) return walk.hit;
  }
  return nullptr;
}

SceneObject* EventSystem::RaycastAbove(Vec2 screenPoint, const SceneObject& object) {
  const Camera* camera = Camera::Main();
  if (!camera) return nullptr;
  // The world is drawn beneath every canvas: for an object outside them, any hit is above it.
  RaycastWalk walk{camera->ScreenToWorldPoint(screenPoint).xy(), &object};
  std::vector<Canvas*> canvases = CanvasesInDrawingOrder();
  // `passed` starts false when a canvas holds the object, and the one walk carries it from canvas
  // to canvas. With the object in the second of three, hits in the first are ignored, those in the
  // second count only after it, and those in the third all count.
  for (Canvas* canvas : canvases) walk.passed = walk.passed && !Contains(*canvas->Owner(), &object);
  for (Canvas* canvas : canvases) Visit(canvas->Owner(), walk);
  return walk.hit;
}

void EventSystem::Process() {
  PointerState& s = State();
  Vec2 position = Input::PointerPosition();
  const Camera* camera = Camera::Main();
  s.data.delta = position - s.data.position;
  s.data.position = position;
  s.data.worldPosition = camera ? camera->ScreenToWorldPoint(position) : Vec3{};

  if (Input::PointerDown()) {
    SceneObject* hit = Raycast(position);
    s = PointerState{};
    s.data.position = s.data.pressPosition = position;
    s.data.worldPosition = camera ? camera->ScreenToWorldPoint(position) : Vec3{};
    s.pressed = hit;
    s.data.pressed = hit;
    if (hit) {
      // Each kind of handler is looked up separately, so a press on a button inside a draggable
      // list can give the click to the button and the drag to the list.
      s.downHandler = FindHandler(hit, PointerEventType::PointerDown);
      s.clickHandler = FindHandler(hit, PointerEventType::PointerClick);
      s.dragHandler = FindHandler(hit, PointerEventType::Drag);
      if (!s.dragHandler) s.dragHandler = FindHandler(hit, PointerEventType::BeginDrag);
      Send(s.downHandler, PointerEventType::PointerDown, s.data);
    }
    return;
  }
  if (Input::PointerHeld() && s.dragHandler) {
    // The distance is taken from the press point, not the last frame, so slow movement adds up: 6
    // right and 8 up makes 10 and starts the drag.
    if (!s.dragging && (position - s.data.pressPosition).Length() >= kDragThreshold) {
      s.dragging = true;
      s.data.dragging = true;
      Send(s.dragHandler, PointerEventType::BeginDrag, s.data);
      Send(s.dragHandler, PointerEventType::Drag, s.data);
    } else if (s.dragging && s.data.delta.Length() > 0) {
      Send(s.dragHandler, PointerEventType::Drag, s.data);
    }
  }
  if (Input::PointerUp()) {
    Send(s.downHandler, PointerEventType::PointerUp, s.data);
    // A click needs the release over the pressed handler, and no drag by another handler.
    bool draggedAway = s.dragging && s.dragHandler.Id() != s.clickHandler.Id();
    if (s.clickHandler && !draggedAway) {
      SceneObject* over = Raycast(position);
      // The release is resolved to a handler rather than compared by object, so pressing a
      // button's label and letting go on its background still clicks.
      if (over && FindHandler(over, PointerEventType::PointerClick) == s.clickHandler.Get()) {
        Send(s.clickHandler, PointerEventType::PointerClick, s.data);
      }
    }
    if (s.dragging) Send(s.dragHandler, PointerEventType::EndDrag, s.data);
    s = PointerState{};
    // Keeping the position lets the next frame measure its delta from here instead of from a fresh
    // state's default.
    s.data.position = position;
  }
}

}  // namespace engine
