/*
 * Answers from a value cached per frame unless an override is set, and builds the wait by polling
 * that same answer once a frame.
 */
#include "game/common/internet_manager.h"

#include <optional>
#include <utility>

#include "platform/engine/core/component.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/time.h"
#include "platform/services/reachability.h"

namespace JVT::Common {

bool InternetManager::IsInternetAvailable() {
  // Returned before the cache is touched, so a lifted override leaves no trace in it.
  if (std::optional<bool> forced = services::Reachability::Override()) return *forced;
  if (engine::Time::FrameCount() != interfacesFrame) {
    interfacesFrame = engine::Time::FrameCount();
    interfacesReachable = services::Reachability::IsReachable();
  }
  return interfacesReachable;
}

void InternetManager::WaitInternet(engine::Component* monoBehaviour, std::function<void()> callback) {
  // Without a component no routine can run, so callback is dropped.
  if (!monoBehaviour) {
    engine::Log::Error(
        "InternetManager: a wait for the network needs a component to run on; nothing will call back");
    return;
  }
  monoBehaviour->StartRoutine(IEWaitInternet(std::move(callback)));
}

engine::Routine InternetManager::IEWaitInternet(std::function<void()> callback) {
  // The callback lives in the routine's own parameter, so it lasts through the wait.
  co_await engine::Wait::Until(&InternetManager::IsInternetAvailable);
  if (callback) callback();
}

}  // namespace JVT::Common
