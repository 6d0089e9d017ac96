#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine

/// The "no connection" notice, one for the whole run: every 2 seconds it looks at the
/// network and, while there is none, covers the screen with a blocking image and a dialog
/// with a try-again button.
class InternetCheckerCanvas : public engine::Component {
 public:
  /// The one live notice.
  static InternetCheckerCanvas* Instance() { return instance.Get(); }

  /// Stops touches from reaching the screens beneath while shown.
  engine::Ref<engine::Image> blockImage;
  engine::Ref<engine::SceneObject> dialogTrans;
  engine::Ref<engine::Button> tryAgainButton;
  engine::RoutineHandle checkInternetCorou;

  void OnCreate() override;
  void OnStart() override;

  /// Checks at once and starts the 2-second rhythm afresh.
  void Start_CheckConnection();

  /// Whether the notice asks for a connection at all: on until the parents switch it off
  /// (a computer with no network), kept in the preference store.
  static bool IsAskingForInternet();
  /// The live notice, if any, checks again at once.
  static void SetAskingForInternet(bool asking);
  static constexpr const char* kAskForInternetKey = "ask_for_internet";

 private:
  engine::Routine CheckConnection();
  void ShowNotice(bool shown);

  // Weak, so a world torn down between tests leaves no dangling instance.
  static inline engine::Ref<InternetCheckerCanvas> instance;
};
