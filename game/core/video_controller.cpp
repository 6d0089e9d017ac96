#include "game/core/video_controller.h"

#include <memory>

#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/menu/scene_fader.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/video/video_player.h"
#include "platform/tween/tween_manager.h"

namespace {

constexpr double kMusicDelaySeconds = 1;
// A clip skipped this early has hardly been seen: fading it would only keep the child
// waiting for a picture that is already gone.
constexpr double kUnseenClipSeconds = 0.5;

}  // namespace

void VideoController::OnCreate() {
  if (videoPlayer) Listen(videoPlayer->onLoopPointReached, &VideoController::HideIntroVideo);
  if (skipArea) {
    auto& pressed = skipArea->triggers.emplace_back(
        std::make_unique<engine::EventTrigger::Entry>(engine::PointerEventType::PointerDown));
    Listen(pressed->callback, [this](engine::PointerEventData&) { SkipIntroVideo(); });
  }
}

void VideoController::OnStart() {
  GameManager* session = GameManager::Instance();
  if (session && !session->isFirstInitMainMenu) Owner()->SetActive(false);
}

void VideoController::OnUpdate() {
  if (hiding) return;
  // A clip that cannot be played (its error is logged) ends at once: the menu gets its
  // music and its taps as after any clip.
  if (videoPlayer && !videoPlayer->IsPrepared() && !videoPlayer->IsPreparing()) {
    HideIntroVideo();
  } else if (engine::Input::AnyKeyDown()) {
    SkipIntroVideo();
  }
}

void VideoController::SkipIntroVideo() {
  if (hiding) return;
  if (videoPlayer) {
    // A clip still opening, or only just shown, is closed with no fade and the title is
    // uncovered at once; a clip watched a while holds its picture through the fade, as
    // the last picture does at the end.
    if (videoPlayer->IsPrepared() && videoPlayer->Time() >= kUnseenClipSeconds) {
      videoPlayer->Pause();
    } else {
      videoPlayer->SetEnabled(false);
      if (SceneFader* fader = SceneFader::Instance()) fader->FinishFadeIn();
    }
  }
  HideIntroVideo();
}

void VideoController::HideIntroVideo() {
  // A skip may come first, then the clip's own end during the fade.
  if (hiding) return;
  hiding = true;
  // The title screen answers from the start of the fade.
  if (skipArea) skipArea->Owner()->SetActive(false);
  tween::Sequence hide = tween::TweenManager::Instance().CreateSequence();
  hide.AppendCallback([this] { StartRoutine(FadeOut()); });
  hide.AppendInterval(kMusicDelaySeconds);
  hide.AppendCallback(&AudioManager::PlayMainMenuBGM);
  // Deactivating the object also ends the fade if it is still running.
  hide.AppendCallback([this] { Owner()->SetActive(false); });
  hide.SetTarget(Id().Packed());
}

engine::Routine VideoController::FadeOut() {
  float t = 1;
  while (t > 0) {
    t -= static_cast<float>(engine::Time::DeltaTime());
    if (videoPlayer) videoPlayer->cameraAlpha = introFaderCurve.Evaluate(t);
    co_await engine::Wait::NextFrame();
  }
}
