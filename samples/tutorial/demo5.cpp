/*
 * Shows a spin hint on an object; one button swaps its style, the other stops it.
 */
#include "samples/tutorial/demo5.h"

#include "game/common/delay_call_master.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"

namespace JVT::Tutorial {

void Demo5::OnStart() {
  TutorialManager* manager = TutorialManager::Instance();
  if (!manager) return;
  if (engine::Button* change = btn.Get()) Listen(change->onClick, [this] { Change(); });
  if (engine::Button* stop = btn1.Get()) {
    Listen(stop->onClick, [manager] {
      engine::Log::Debug("Stop");
      manager->Stop();
    });
  }
  manager->StartPointer(itemToSpin.Get(), Gesture::Spin, true);
}

void Demo5::Change() {
  engine::Log::Debug("Change");
  TutorialManager* manager = TutorialManager::Instance();
  if (!manager) return;
  manager->Stop();
  // The new hint starts a frame after Stop, not in the same call. The flag flips in the callback,
  // just before it is read: the first press gives SpinFlat, the second Spin again.
  StartRoutine(Common::DelayCallMaster::WaitForFrame(
      [this, manager] {
        isSpinFlat = !isSpinFlat;
        manager->StartPointer(itemToSpin.Get(), isSpinFlat ? Gesture::SpinFlat : Gesture::Spin, true);
      },
      1));
}

}  // namespace JVT::Tutorial
