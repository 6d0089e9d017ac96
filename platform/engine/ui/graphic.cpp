/*
 * Tests a world point by bringing it into the object's local space, where its rectangle is
 * unrotated and unscaled.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/core/scene_object.h"

namespace engine {

bool Graphic::HitTest(Vec2 worldPoint) const {
  const SceneObject* o = Owner();
  if (!o->HasRect()) return false;
  Vec2 local = o->WorldMatrix().Inverse().Apply(worldPoint);
  return o->LocalRect().Contains(local);
}

}  // namespace engine
