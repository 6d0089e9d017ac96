#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace JVT::Common {

/// The one object that lives through every scene load. Managers that are not components
/// hear the app's pause, quit and frame signals through its events, run their routines on
/// it and parent persistent canvases under it.
class DDOL : public engine::Component {
 public:
  /// Raised with true when the app goes to the background, false when it comes back.
  engine::Event<bool> OnApplicationPauseE;
  engine::Event<> OnApplicationQuitE;
  engine::Event<> OnUpdateE;

  /// The hub, made on first use and made again if it was destroyed (its listeners are
  /// then gone: subscribe again on the new one).
  static DDOL* Instance();

  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void OnUpdate() override;

 private:
  static void Setup();

  static inline engine::Ref<DDOL> _instance;
};

}  // namespace JVT::Common
