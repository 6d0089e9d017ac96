#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/core/routine.h"

namespace engine {
class Component;
}

namespace JVT::Common {

/// Whether the device may reach the network now, as the operating system reports it, and
/// a wait for the moment it may. No server is asked.
class InternetManager {
 public:
  /// True on any network the system calls reachable, one without a way out included. The
  /// system's interfaces are read at most once a frame (an override is seen at once).
  static bool IsInternetAvailable();

  /// Runs IEWaitInternet on monoBehaviour: the wait ends with that component, uncalled.
  static void WaitInternet(engine::Component* monoBehaviour, std::function<void()> callback);
  /// Checks once per frame, from the next one, until the network is there; then calls
  /// callback (may be null) once.
  static engine::Routine IEWaitInternet(std::function<void()> callback);

 private:
  // Reading the interfaces costs tens of microseconds, and thirty downloads starting
  // together ask in one frame.
  static inline int64_t interfacesFrame = -1;
  static inline bool interfacesReachable = false;
};

}  // namespace JVT::Common
