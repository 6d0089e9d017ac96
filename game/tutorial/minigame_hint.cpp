#include "game/tutorial/minigame_hint.h"

#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_settings.h"
#include "platform/engine/core/input.h"

using JVT::Tutorial::TutorialManager;
using JVT::Tutorial::TutorialSettings;

void MinigameHint::Begin() {
  if (begun) return;
  begun = true;
  TutorialManager* manager = TutorialManager::Instance();
  if (!manager) return;
  tutorial = manager;
  // Every hint starts afresh at a release, so the framework only ever waits its first spell; both
  // waits are set so that none of its spells is longer than the level's.
  TutorialSettings* settings = manager->Setting();
  frameworkDelayStartTime = settings->DelayStartTime();
  frameworkNoReactTime = settings->NoReactTime();
  settings->SetDelayStartTime(TutorialController::DefaultWaitTime);
  settings->SetNoReactTime(TutorialController::DefaultWaitTime);
  Restart();
}

void MinigameHint::Restart() {
  TutorialManager* manager = tutorial.Get();
  if (!manager || engine::Input::PointerHeld()) return;
  show(*manager);
}

void MinigameHint::End() {
  TutorialManager* manager = tutorial.Get();
  tutorial = nullptr;
  if (!manager) return;
  manager->Stop();
  TutorialSettings* settings = manager->Setting();
  settings->SetDelayStartTime(frameworkDelayStartTime);
  settings->SetNoReactTime(frameworkNoReactTime);
}

void MinigameHint::Update() {
  TutorialManager* manager = tutorial.Get();
  if (!manager) return;
  // The framework counts its spell from a touch's start; the level counts it from the lifting.
  if (engine::Input::PointerDown()) manager->Stop();
  if (engine::Input::PointerUp()) Restart();
}
