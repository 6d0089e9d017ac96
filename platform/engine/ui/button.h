#pragma once

#include "platform/engine/core/event.h"
#include "platform/engine/render/drawable.h"
#include "platform/engine/ui/pointer_event.h"

namespace engine {

/// A tappable UI object: a click (press and release over it) raises onClick while
/// it is interactable. While held down it is drawn a little darker and smaller.
class Button : public DrawModifier, public PointerHandler {
 public:
  Button() = default;
  Button(const Button& other) : DrawModifier(other), interactable(other.interactable) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }

  Event<> onClick;
  bool interactable = true;

  /// Interactable, and not inside a canvas group that switched interaction off.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
  void Begin(DrawContext& context) override;
  void End(DrawContext& context) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  float outerAlpha_ = 1;
};

}  // namespace engine
