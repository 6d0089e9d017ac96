/*
 * Steps a focus mask through two buttons: Space puts it on the first, whose press moves it to the
 * second, whose press removes it.
 */
#include "samples/tutorial/demo4.h"

#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/button.h"

namespace JVT::Tutorial {

void Demo4::OnStart() {
  TutorialManager* manager = TutorialManager::Instance();
  if (!manager) return;
  // The callback keeps this reference, not a raw pointer, so it can check that the button still
  // exists when the focus has closed.
  engine::Ref<engine::Button> second = btn1;
  if (engine::Button* first = btn0.Get()) {
    Listen(first->onClick, [manager, second] {
      manager->StopFocus(true, [manager, second] {
        if (second) manager->StartFocus(second->Owner(), true);
      });
    });
  }
  if (engine::Button* last = btn1.Get()) Listen(last->onClick, [manager] { manager->StopFocus(true); });
}

void Demo4::OnUpdate() {
  // Does nothing if btn0 or the manager is gone.
  if (engine::Input::KeyDown("space")) {
    TutorialManager* manager = TutorialManager::Instance();
    if (manager && btn0) manager->StartFocus(btn0->Owner(), false);
  }
  if (engine::Input::KeyDown("a")) engine::World::LoadScene(SceneName);
}

}  // namespace JVT::Tutorial
