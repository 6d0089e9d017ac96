#pragma once

#include "platform/engine/core/math.h"

namespace engine {

class SceneObject;

/// Turns the primary pointer into UI events: the topmost raycast target under
/// the pointer is hit, and the nearest handler at or above it gets pointer down,
/// up and click; moving beyond a small threshold while held starts a drag, sent to
/// the nearest drag handler. Runs once per frame, right after input is read.
class EventSystem {
 public:
  /// Registers the per-frame step with the world.
  static void Install();
  static void Process();
  /// The topmost raycast target at a screen point, over every canvas, or null.
  static SceneObject* Raycast(Vec2 screenPoint);
  /// The topmost raycast target at a screen point among those drawn above `object` and not
  /// part of it, or null: what a touch there meets before it reaches the object.
  static SceneObject* RaycastAbove(Vec2 screenPoint, const SceneObject& object);
  /// Movement in pixels after which a press becomes a drag.
  static constexpr float kDragThreshold = 10;
};

}  // namespace engine
