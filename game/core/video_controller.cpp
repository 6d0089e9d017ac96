#include "game/core/video_controller.h"

#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/video/video_player.h"
#include "platform/tween/tween_manager.h"

namespace {

constexpr double kMusicDelaySeconds = 1;

}  // namespace

void VideoController::OnCreate() {
  if (videoPlayer) Listen(videoPlayer->onLoopPointReached, &VideoController::HideIntroVideo);
}

void VideoController::OnStart() {
  GameManager* session = GameManager::Instance();
  if (session && !session->isFirstInitMainMenu) Owner()->SetActive(false);
}

void VideoController::HideIntroVideo() {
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
