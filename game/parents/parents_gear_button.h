#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/pointer_event.h"

namespace engine {
class Image;
}

/// The parents' door: a small gear that opens the parental gate, and past it the parents'
/// area, only once it has been held for `holdSeconds`. A tap or a shorter press does
/// nothing, and sliding off it starts again. A ring fills around it while it is held.
class ParentsGearButton : public engine::Component, public engine::PointerHandler {
 public:
  float holdSeconds = 2;
  engine::Ref<engine::Image> holdRing;

  bool HandlesPointer(engine::PointerEventType type) const override;
  void OnPointerEvent(engine::PointerEventType type, engine::PointerEventData& data) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  bool IsHeld() const { return holding; }

 private:
  void StopHolding();
  bool IsUnderPointer() const;

  bool holding = false;
  float held = 0;
};
