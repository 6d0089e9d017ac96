/*
 * Finds the object under a world point by walking the active hierarchy and testing each box in its
 * object's local space.
 */
#include "platform/engine/core/box_collider.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace engine {

bool BoxCollider::ContainsWorldPoint(Vec2 point) const {
  const SceneObject* object = Owner();
  Vec2 local = object->WorldMatrix().Inverse().Apply(point);
  if (fitRect && object->HasRect()) return object->LocalRect().Contains(local);
  // Edges count as inside: size (2, 1) with offset (1, 0) covers x from 0 to 2.
  Vec2 d = local - offset;
  return d.x >= -size.x / 2 && d.x <= size.x / 2 && d.y >= -size.y / 2 && d.y <= size.y / 2;
}

namespace {
// Later hits overwrite earlier ones, so a child wins over its parent. An inactive object ends the
// walk for its whole subtree.
void Visit(SceneObject* object, Vec2 point, SceneObject*& hit) {
  if (!object->ActiveInHierarchy()) return;
  for (auto& c : object->Components()) {
    auto* box = dynamic_cast<BoxCollider*>(c.get());
    if (box && box->IsActiveAndEnabled() && box->ContainsWorldPoint(point)) hit = object;
  }
  for (SceneObject* child : object->Children()) Visit(child, point, hit);
}
}  // namespace

SceneObject* Physics2D::OverlapPoint(Vec2 point) {
  SceneObject* hit = nullptr;
  for (SceneObject* root : World::Roots()) Visit(root, point, hit);
  return hit;
}

}  // namespace engine
