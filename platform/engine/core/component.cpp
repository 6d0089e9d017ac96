/*
 * Turns changes of the enabled flag into hook calls and hands routines to World, which runs them.
 */
#include "platform/engine/core/component.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an active owner only the flag changes, and no hook runs.
  if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) return;
  if (enabled) {
    World::WakeOrDefer(this);
  } else if (enabledCalled_) {
    // OnDisable answers only an OnEnable that ran; clearing the flag first keeps the pair from
    // being closed twice.
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && awake_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return World::StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  World::StopRoutine(handle);
}

void Component::StopAllRoutines() {
  World::StopRoutinesOf(this);
}

}  // namespace engine
