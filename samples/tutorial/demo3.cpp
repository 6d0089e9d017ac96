/*
 * Plays a drag hint from the first place to the second until the button is pressed.
 */
#include "samples/tutorial/demo3.h"

#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"

namespace JVT::Tutorial {

void Demo3::OnStart() {
  TutorialManager* manager = TutorialManager::Instance();
  if (!manager || pos.size() < 2) return;
  manager->StartPointer(pos[0].Get(), pos[1].Get(), Gesture::Hold, true);
  // The button is optional: without it the hint still runs, but nothing here stops it.
  if (engine::Button* button = btn.Get()) Listen(button->onClick, [manager] { manager->Stop(); });
}

}  // namespace JVT::Tutorial
