#include "game/analytics/first_scene_init.h"

#include <string>

#include "game/analytics/firebase_message_manager.h"
#include "game/analytics/ga_manager.h"
#include "game/common/ddol.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"

namespace JVT::Common {

void FirstSceneInit::OnStart() {
  engine::Application::SetTargetFrameRate(60);
  DDOL::Instance();
  onSetup.Raise();
  // The engine keeps no analytics of its own about the player, so there is none to switch off.
  InitFirebase();
  StartRoutine(WaitInitDone());
}

void FirstSceneInit::JoinDependencyCheck() {
  if (dependencyCheck) dependencyCheck->Join();
}

void FirstSceneInit::InitFirebase() {
  dependencyCheck = std::make_unique<services::DependencyCheck>(engine::Application::PersistentDataPath());
  // Runs on the check's worker: it may only log (the log is thread-safe) and raise the flag.
  dependencyCheck->Start([this](services::DependencyStatus status) {
    const std::string name(services::DependencyStatusName(status));
    engine::Log::Debug("Init Firebase: " + name);
    if (status != services::DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all Firebase dependencies: " + name);
    }
    isDone.store(true, std::memory_order_release);
  });
}

engine::Routine FirstSceneInit::WaitInitDone() {
  co_await engine::Wait::Until([this] { return isDone.load(std::memory_order_acquire); });
  FirebaseLib::FA::GAManager::Instance()->Preload();
  FirebaseLib::FCM::FirebaseMessageManager::Instance()->Preload();
  if (!nextScene.empty()) engine::World::LoadScene(nextScene);
}

}  // namespace JVT::Common
