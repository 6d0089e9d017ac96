#pragma once

#include "platform/engine/animation/animation_curve.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace engine {
class VideoPlayer;
}

/// The intro clip over the main menu on the first visit of a run: when the clip ends it
/// fades out, the menu music starts a second later and the video goes away.
class VideoController : public engine::Component {
 public:
  /// Shows the intro clip over the camera's view.
  engine::Ref<engine::VideoPlayer> videoPlayer;
  /// The video's alpha for the fade time still to run (1 at the start of the fade, 0 at its end).
  engine::AnimationCurve<float> introFaderCurve;

  void OnCreate() override;
  void OnStart() override;

  /// The end of the clip.
  void HideIntroVideo();

 private:
  engine::Routine FadeOut();
};
