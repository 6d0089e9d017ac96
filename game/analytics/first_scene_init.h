#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/services/dependency_check.h"

namespace JVT::Common {

/// Readies the process in the first scene: the frame rate, the lifecycle hub, the
/// services' dependency check, then the analytics and the push-messaging managers, and
/// last the next scene. A failed check is logged and the start-up goes on all the same.
class FirstSceneInit : public engine::Component {
 public:
  /// The scene to load once started up; empty stays in this one.
  std::string nextScene;
  /// Extra start-up actions, run once on the first frame.
  engine::Event<> onSetup;
  /// The dependency check has answered. Set from the check's worker thread.
  std::atomic<bool> isDone = false;

  engine::Event<>& OnSetup() { return onSetup; }

  void OnStart() override;

  /// Blocks until the check has answered; the main loop takes it up on a following frame.
  void JoinDependencyCheck();

 private:
  void InitFirebase();
  engine::Routine WaitInitDone();

  // Last: destroying the check joins its worker, which sets isDone.
  std::unique_ptr<services::DependencyCheck> dependencyCheck;
};

}  // namespace JVT::Common
