/*
 * Slides a button between two places while a click hint points at it, until a press stops the
 * tutorial.
 */
#include "samples/tutorial/demo2.h"

#include "game/common/do_tween_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_manager.h"

namespace JVT::Tutorial {

void Demo2::OnStart() {
  engine::Button* button = btn.Get();
  TutorialManager* manager = TutorialManager::Instance();
  // Needs two live places; further entries are ignored.
  if (!button || !manager || pos.size() < 2 || !pos[0] || !pos[1]) return;
  engine::SceneObject* moving = button->Owner();
  // Passes the object itself, so the hint can keep up with the moves below.
  manager->StartPointer(moving, Gesture::Click, true);
  Listen(button->onClick, [manager] { manager->Stop(); });
  using Common::DOTweenManager;
  // One loop is two moves of 2 s, 4 s in all.
  tween::TweenManager::Instance()
      .CreateSequence()
      .Append(DOTweenManager::TweenMoveTime(moving, pos[0]->Position(), 2.0f, false))
      .Append(DOTweenManager::TweenMoveTime(moving, pos[1]->Position(), 2.0f, false))
      .SetLoops(-1)
      .SetTarget(moving->Id().Packed());
}

}  // namespace JVT::Tutorial
