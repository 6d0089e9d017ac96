/*
 * Opens the parents' area after a long press. Pointer down starts the hold, OnUpdate adds up time
 * and fills the ring while the pointer stays down on the gear, and a full hold asks ParentalGate,
 * which opens ParentsPanel once passed. Release, sliding off and disabling all end in StopHolding,
 * which resets the count.
 */
#include "game/parents/parents_gear_button.h"

#include "game/parents/parental_gate.h"
#include "game/parents/parents_panel.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"

bool ParentsGearButton::HandlesPointer(engine::PointerEventType type) const {
  return IsActiveAndEnabled() &&
         (type == engine::PointerEventType::PointerDown || type == engine::PointerEventType::PointerUp);
}

void ParentsGearButton::OnPointerEvent(engine::PointerEventType type, engine::PointerEventData& /*data*/) {
  if (type == engine::PointerEventType::PointerUp) {
    StopHolding();
    return;
  }
  holding = true;
  held = 0;
  if (holdRing) {
    holdRing->fillAmount = 0;
    holdRing->Owner()->SetActive(true);
  }
}

void ParentsGearButton::OnStart() {
  StopHolding();
}

void ParentsGearButton::OnUpdate() {
  if (!holding) return;
  if (!engine::Input::PointerHeld() || !IsUnderPointer()) {
    StopHolding();
    return;
  }
  // Real time: a paused game must not make the gear slower to open.
  held += engine::Time::UnscaledDeltaTime();
  if (holdRing) holdRing->fillAmount = held / holdSeconds;
  if (held < holdSeconds) return;
  // Ends the hold before asking; otherwise the next frame would find it still full and ask again.
  StopHolding();
  ParentalGate::Ask(&ParentsPanel::Open);
}

void ParentsGearButton::OnDisable() {
  StopHolding();
}

void ParentsGearButton::StopHolding() {
  holding = false;
  held = 0;
  if (holdRing) holdRing->Owner()->SetActive(false);
}

// Walks up from the object hit, so that a hit on a child of the gear counts as the gear itself.
bool ParentsGearButton::IsUnderPointer() const {
  for (engine::SceneObject* hit = engine::EventSystem::Raycast(engine::Input::PointerPosition()); hit;
       hit = hit->Parent()) {
    if (hit == Owner()) return true;
  }
  return false;
}
