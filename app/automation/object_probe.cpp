/*
 * Answers automation's questions about a scene object without changing it. ScreenRect picks the
 * local box that stands for the object and ScreenBounds carries it through the world matrix and
 * the main camera into pixels; ScreenCentre and Describe build on that. WhyUntouchable joins the
 * object's state, its fades, the screen's edges and a raycast into one reason.
 */
#include "app/automation/object_probe.h"

#include <algorithm>
#include <sstream>

#include "platform/engine/core/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

using namespace engine;

namespace {

// All four corners are projected because a rotated or flipped object can have its extremes at any
// of them; the result is the upright box around them. Without a main camera it is a default Rect.
Rect ScreenBounds(const Affine2& world, Rect local) {
  const Camera* camera = Camera::Main();
  if (!camera) return {};
  Vec2 corners[4] = {world.Apply({local.x, local.y}), world.Apply({local.x, local.yMax()}),
                     world.Apply({local.xMax(), local.yMax()}), world.Apply({local.xMax(), local.y})};
  // Starts inside out, so the first corner replaces both ends.
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  for (Vec2 c : corners) {
    Vec2 p = camera->WorldToScreenPoint({c.x, c.y, 0});
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// The object's own colour alpha times that of each CanvasGroup from itself up to the root: colour
// 0.5 under a group at 0.5 gives 0.25. A SpriteRenderer's colour replaces a Graphic's, and
// disabled groups count here, unlike in Shows.
float Alpha(const SceneObject& o) {
  float alpha = 1;
  if (auto* g = o.GetComponent<Graphic>()) alpha = g->color.a;
  if (auto* s = o.GetComponent<SpriteRenderer>()) alpha = s->color.a;
  for (const SceneObject* p = &o; p; p = p->Parent()) {
    if (auto* group = p->GetComponent<CanvasGroup>()) alpha *= group->alpha;
  }
  return alpha;
}

// Something of it shows: its own picture or one of its parts', its fades allowing.
bool Shows(const SceneObject& o, float fade, bool& drawsAnything) {
  // The fade passed in covers the groups above; this object's own group is multiplied in here and
  // the product goes down to the children.
  if (auto* group = o.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) fade *= group->alpha;
  if (fade <= 0) return false;
  for (auto& c : o.Components()) {
    const Color* color = nullptr;
    if (auto* g = dynamic_cast<const Graphic*>(c.get())) color = &g->color;
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) color = &s->color;
    if (!color || !c->IsActiveAndEnabled()) continue;
    // Noted before the alpha is looked at, so a picture at alpha 0 still counts as drawing.
    drawsAnything = true;
    if (color->a > 0) return true;
  }
  for (const SceneObject* child : o.Children()) {
    if (child->ActiveSelf() && Shows(*child, fade, drawsAnything)) return true;
  }
  return false;
}

// Fully transparent: faded out by a canvas group above it or of its own, or drawing only in
// alpha 0. An object that draws nothing at all (a bare holder) is left to the other checks.
bool FullyTransparent(const SceneObject& o) {
  // Takes in only the groups above, since Shows multiplies in the object's own and would otherwise
  // count it twice.
  float fade = 1;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
    if (auto* group = p->GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled())
      fade *= group->alpha;
  }
  bool drawsAnything = false;
  if (Shows(o, fade, drawsAnything)) return false;
  return fade <= 0 || drawsAnything;
}

}  // namespace

// The first reason that applies is the one given, so an inactive object is reported as inactive
// even when its point is also off screen.
std::optional<std::string> ObjectProbe::WhyUntouchable(const SceneObject& o, Vec2 point) {
  if (!o.ActiveInHierarchy()) return "inactive";
  if (FullyTransparent(o)) return "fully transparent";
  std::ostringstream at;
  at << " at " << point.x << "," << point.y;
  // The far edges are outside: on a screen 100 wide, x 99.5 is on it and 100 is off.
  if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(Screen::Width()) ||
      point.y >= static_cast<float>(Screen::Height())) {
    return "off screen" + at.str();
  }
  const SceneObject* cover = EventSystem::RaycastAbove(point, o);
  if (cover) return "covered by " + PathOf(*cover) + at.str();
  return std::nullopt;
}

Rect ObjectProbe::ScreenRect(const SceneObject& o) {
  Affine2 world = o.WorldMatrix();
  if (o.HasRect()) return ScreenBounds(world, o.LocalRect());
  // A renderer with no sprite has no bounds to give, so the collider is tried next.
  if (auto* s = o.GetComponent<SpriteRenderer>(); s && s->sprite)
    return ScreenBounds(world, s->LocalBounds());
  if (auto* box = o.GetComponent<BoxCollider>()) {
    // The offset is the box's centre, so half the size leads to its corner: offset 1 and width 4
    // start at -1.
    return ScreenBounds(
        world, {box->offset.x - box->size.x / 2, box->offset.y - box->size.y / 2, box->size.x, box->size.y});
  }
  // With no size all four corners fall on the same pixel, which leaves just the position.
  return ScreenBounds(world, {0, 0, 0, 0});
}

Vec2 ObjectProbe::ScreenCentre(const SceneObject& o) {
  Rect r = ScreenRect(o);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string ObjectProbe::PathOf(const SceneObject& o) {
  std::string path = o.name;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
  return path;
}

nlohmann::ordered_json ObjectProbe::Describe(const SceneObject& o) {
  // An ordered object keeps its keys as inserted, so a dump lists them in the order written below.
  nlohmann::ordered_json j;
  j["path"] = PathOf(o);
  j["found"] = true;
  j["active"] = o.ActiveInHierarchy();
  Vec3 p = o.Position();
  j["position"] = {p.x, p.y, p.z};
  Rect r = ScreenRect(o);
  j["rect"] = {r.x, r.y, r.width, r.height};
  Vec3 s = o.LocalScale();
  j["scale"] = {s.x, s.y, s.z};
  Vec3 e = o.LocalEulerAngles();
  j["rotation"] = {e.x, e.y, e.z};
  j["alpha"] = Alpha(o);
  const Sprite* sprite = nullptr;
  if (auto* image = o.GetComponent<Image>()) sprite = image->sprite;
  // A SpriteRenderer's sprite replaces an Image's, even when it is null.
  if (auto* renderer = o.GetComponent<SpriteRenderer>()) sprite = renderer->sprite;
  j["sprite"] = sprite ? nlohmann::ordered_json(sprite->name) : nlohmann::ordered_json(nullptr);
  auto* text = o.GetComponent<Text>();
  // Null means there is no Text at all, which keeps it apart from a Text that is empty;
  // interactable does the same for Button and false.
  j["text"] = text ? nlohmann::ordered_json(text->PlainText()) : nlohmann::ordered_json(nullptr);
  auto* button = o.GetComponent<Button>();
  j["interactable"] =
      button ? nlohmann::ordered_json(button->IsInteractable()) : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (const SceneObject* c : o.Children()) children.push_back(c->name);
  j["children"] = children;
  return j;
}
