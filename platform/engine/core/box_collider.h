#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

class SceneObject;

/// A 2D box that point queries can hit, in its object's local space (it turns
/// and scales with the object). A UI object's box defaults to its rectangle.
class BoxCollider : public Cloneable<BoxCollider> {
 public:
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  /// Use the object's UI rectangle instead of size and offset.
  bool fitRect = true;

  bool ContainsWorldPoint(Vec2 point) const;
};

/// Point queries over every enabled box collider on an active object.
class Physics2D {
 public:
  /// The object of the topmost collider at the world point (the one drawn last:
  /// later in the hierarchy's depth-first order), or null.
  static SceneObject* OverlapPoint(Vec2 point);
};

}  // namespace engine
