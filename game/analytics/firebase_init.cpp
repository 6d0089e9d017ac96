/*
 * Starts the dependency check, carries its result from the worker to the main thread through two
 * atomics, and enables analytics collection there if the result is Available. OnStart launches
 * both the check and the routine that waits for it.
 */
#include "game/analytics/firebase_init.h"

#include <string>

#include "game/analytics/analytics_service.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/application.h"

namespace JVT::FirebaseLib::FA {

void FirebaseInit::OnStart() {
  dependencyCheck = std::make_unique<services::DependencyCheck>(engine::Application::PersistentDataPath());
  dependencyCheck->Start([this](services::DependencyStatus result) {
    status.store(result);
    // Stored after status, with release order, so that the routine's acquire load cannot see
    // answered as true and still read the old status.
    answered.store(true, std::memory_order_release);
  });
  StartRoutine(WaitCheckDone());
}

void FirebaseInit::JoinDependencyCheck() {
  if (dependencyCheck) dependencyCheck->Join();
}

engine::Routine FirebaseInit::WaitCheckDone() {
  // The analytics client belongs to the main thread, so the answer is acted on here.
  co_await engine::Wait::Until([this] { return answered.load(std::memory_order_acquire); });
  const services::DependencyStatus result = status.load();
  if (result != services::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all Firebase dependencies: " +
                       std::string(services::DependencyStatusName(result)));
    co_return;
  }
  AnalyticsService::Get().SetCollectionEnabled(true);
  engine::Log::Debug("FireBase is running");
}

}  // namespace JVT::FirebaseLib::FA
