/*
 * Shows a click hint at a button and stops the tutorial when the button is pressed.
 */
#include "samples/tutorial/demo1.h"

#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"

namespace JVT::Tutorial {

void Demo1::OnStart() {
  engine::Button* button = btn.Get();
  TutorialManager* manager = TutorialManager::Instance();
  if (!button || !manager) return;
  // Gets a position, not the object, so the hint has nothing to follow.
  manager->StartPointer(button->Owner()->Position(), Gesture::Click, true);
  Listen(button->onClick, [manager] { manager->Stop(); });
}

}  // namespace JVT::Tutorial
