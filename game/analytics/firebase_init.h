#pragma once

#include <atomic>
#include <memory>

#include "platform/engine/core/component.h"
#include "platform/services/dependency_check.h"

namespace JVT::FirebaseLib::FA {

/// A lighter start-up for a scene that needs only the analytics: it runs the services'
/// dependency check and switches collection on when it passes. It waits for nothing else
/// and loads no scene.
class FirebaseInit : public engine::Component {
 public:
  void OnStart() override;

  /// Blocks until the check has answered; the answer is taken up on a following frame.
  void JoinDependencyCheck();

 private:
  engine::Routine WaitCheckDone();

  std::atomic<services::DependencyStatus> status = services::DependencyStatus::Available;
  std::atomic<bool> answered = false;
  // Last: destroying the check joins its worker, which writes the two fields above.
  std::unique_ptr<services::DependencyCheck> dependencyCheck;
};

}  // namespace JVT::FirebaseLib::FA
