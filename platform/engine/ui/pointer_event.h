#pragma once

#include "platform/engine/core/math.h"

namespace engine {

class SceneObject;

enum class PointerEventType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag
};

/// What a pointer handler is told: where the pointer is and was, in screen pixels
/// (origin top left) and in world units.
struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  Vec3 worldPosition;
  SceneObject* pressed = nullptr;  // the object that was hit when the pointer went down
  bool dragging = false;
};

/// Implemented by components that react to the pointer (buttons, event triggers,
/// scroll views). The event system sends each event to the nearest handler at or
/// above the object that was hit.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(PointerEventType type) const = 0;
  virtual void OnPointerEvent(PointerEventType type, PointerEventData& data) = 0;
};

}  // namespace engine
