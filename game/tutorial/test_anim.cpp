/*
 * Fetches the spine controller from its own object at start and initialises it, then plays `anim`
 * on each press of `key`; without a controller both steps do nothing.
 */
#include "game/tutorial/test_anim.h"

#include "game/tutorial/animation_spine_controller.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"

namespace JVT::Animation {

void TestAnim::OnStart() {
  controller = GetComponent<AnimationSpineController>();
  if (AnimationSpineController* found = controller.Get()) found->InitValue(found);
}

void TestAnim::OnUpdate() {
  AnimationSpineController* found = controller.Get();
  if (found != nullptr && engine::Input::KeyDown(key)) found->PlayAnimation(anim, true, false);
}

}  // namespace JVT::Animation
