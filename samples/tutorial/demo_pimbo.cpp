/*
 * Plays Pimbo's clips through the controller: the one-shot wave and jump each pass a callback that
 * starts the looping idle, and a missing controller makes every call do nothing.
 */
#include "samples/tutorial/demo_pimbo.h"

#include "game/tutorial/animation_spine_controller.h"

using JVT::Animation::AnimationSpineController;

void DemoPimbo::OnStart() {
  AnimationSpineController* pimbo = controller.Get();
  if (!pimbo) return;
  pimbo->InitValue(this);
  pimbo->PlayAnimation({"wave", {}}, false, false, [this] { Idle(); });
}

void DemoPimbo::Cheer() {
  if (AnimationSpineController* pimbo = controller.Get()) {
    pimbo->PlayAnimation({"jump", {}}, false, false, [this] { Idle(); });
  }
}

void DemoPimbo::Idle() {
  if (AnimationSpineController* pimbo = controller.Get()) pimbo->PlayAnimation({"idle", {}}, true, false);
}
