#pragma once

// The event system's press in progress, held by the engine context. Engine-internal.
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/pointer_event.h"

namespace engine {

struct PointerState {
  Ref<SceneObject> pressed;
  Ref<Component> downHandler;
  Ref<Component> clickHandler;
  Ref<Component> dragHandler;
  bool dragging = false;
  PointerEventData data;
};

}  // namespace engine
