#pragma once

#include "platform/engine/animation/animation_curve.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace engine {
class EventTrigger;
class VideoPlayer;
}  // namespace engine

/// The intro clip over the main menu on the first visit of a run: when the clip ends, or
/// when the child taps, clicks or presses a key while it plays, it fades out, the menu
/// music starts a second later and the video goes away.
class VideoController : public engine::Component {
 public:
  /// Shows the intro clip over the camera's view.
  engine::Ref<engine::VideoPlayer> videoPlayer;
  /// The video's alpha for the fade time still to run (1 at the start of the fade, 0 at its end).
  engine::AnimationCurve<float> introFaderCurve;
  /// Over the title screen while the clip plays: its taps skip the clip, and the buttons
  /// beneath do not get them.
  engine::Ref<engine::EventTrigger> skipArea;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  /// The end of the clip.
  void HideIntroVideo();
  /// Ends the clip before its end, as its end would.
  void SkipIntroVideo();

 private:
  engine::Routine FadeOut();

  bool hiding = false;
};
