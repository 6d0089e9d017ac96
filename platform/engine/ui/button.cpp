/*
 * Turns pointer events into a pressed state and a click event, and lowers the drawing alpha while
 * pressed. Both the press and the click check that the button is interactable, so one switched off
 * in between raises nothing.
 */
#include "platform/engine/ui/button.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/ui/canvas_group.h"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the button's own object, so a group beside it or on an ancestor can switch
  // it off.
  for (const SceneObject* o = Owner(); o; o = o->Parent()) {
    if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  }
  return true;
}

bool Button::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::PointerClick;
}

void Button::OnPointerEvent(PointerEventType type, PointerEventData&) {
  switch (type) {
    case PointerEventType::PointerDown:
      pressed_ = IsInteractable();
      break;
    case PointerEventType::PointerUp:
      pressed_ = false;
      break;
    case PointerEventType::PointerClick:
      if (IsInteractable()) onClick.Raise();
      break;
    default:
      break;
  }
}

void Button::Begin(DrawContext& context) {
  outerAlpha_ = context.alpha;
  if (pressed_) context.alpha *= 0.85f;
}

void Button::End(DrawContext& context) {
  context.alpha = outerAlpha_;
}

}  // namespace engine
