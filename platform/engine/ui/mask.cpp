/*
 * Turns a rectangle into a screen clip for drawing and a point test for touches. Begin pushes the
 * clip and End pops it, so calls must come in pairs.
 */
#include "platform/engine/ui/mask.h"

#include <algorithm>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/draw_context.h"

namespace engine {

void Mask::Begin(DrawContext& context) {
  Vec2 corners[4];
  Owner()->WorldCorners(corners);
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  for (Vec2 corner : corners) {
    Vec2 p = context.WorldToScreen(corner);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  context.PushClip({min.x, min.y, max.x - min.x, max.y - min.y});
}

void Mask::End(DrawContext& context) {
  context.PopClip();
}

// Tests in the object's own space, so a rotated mask is judged by its true rectangle, not by the
// bounding box Begin clips to.
bool Mask::Contains(Vec2 worldPoint) const {
  const SceneObject* o = Owner();
  return o->LocalRect().Contains(o->WorldMatrix().Inverse().Apply(worldPoint));
}

}  // namespace engine
