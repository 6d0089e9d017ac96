/*
 * Runs one rewarded video view from Show to CloseAdsUnit. Show resets the screen, starts the
 * countdown and starts a routine that prepares and plays the clip; the two run independently. The
 * timer's callbacks drive the state from UnCloseable through Closeable to Complete, and that state
 * decides what a close tap does. Both ways out end in CloseAdsUnit, which hides the screen and
 * reports whether the reward was earned. The same screen serves many views, so whatever a view
 * changes must be put back for the next.
 */
#include "game/ads/inhouse/video_reward_ads_format.h"

#include <utility>

#include "game/ads/inhouse/ad_asset.h"
#include "game/ads/inhouse/stop_reward_ads_popup.h"
#include "game/common/do_tween_manager.h"
#include "game/common/master.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"
#include "platform/tween/ease.h"

namespace JVT::Ads::Format {
namespace {

// Five seconds into the count the close button starts to work.
constexpr int kCloseableFrom = VideoRewardAdsFormat::closeTime - 5;

}  // namespace

void VideoRewardAdsFormat::Init() {
  // The listeners below must be added once only: a second round would make one tap run its handler
  // twice.
  isInit = true;
  if (auto* videoButton = bannerVideo_VideoPlayer
                              ? bannerVideo_VideoPlayer->Owner()->GetComponent<engine::Button>()
                              : nullptr)
    Listen(videoButton->onClick, &VideoRewardAdsFormat::Callback_OpenStore);
  if (downloadBtn) Listen(downloadBtn->onClick, &VideoRewardAdsFormat::Callback_OpenStore);
  if (closeBtn) Listen(closeBtn->onClick, &VideoRewardAdsFormat::Callback_OnClickCloseAds);
  if (stopAdsPopup) {
    stopAdsPopup->ClosePopUp();
    if (stopAdsPopup->ResumeBtn())
      Listen(stopAdsPopup->ResumeBtn()->onClick, &VideoRewardAdsFormat::Callback_OnClickResumeAds);
    if (stopAdsPopup->StopBtn())
      Listen(stopAdsPopup->StopBtn()->onClick, &VideoRewardAdsFormat::Callback_OnClickStopImmediately);
  }
  // The timer is made here, so Init has to come before anything that touches closeAdsTimer.
  closeAdsTimer = std::make_unique<Common::Timer>(this);
  closeAdsTimer->OnStart = [this] { TimerStarted(); };
  closeAdsTimer->OnTimeChange = [this](int time) { Tick(time); };
  closeAdsTimer->OnDone = [this] { TimerDone(); };
}

void VideoRewardAdsFormat::Show(const AdAsset& asset, std::function<void(bool)> onComplete) {
  if (!isInit) Init();
  // The previous view leaves the state at Closeable or Complete; without this reset the new ad
  // could be closed at once.
  state = RewardVideoState::UnCloseable;
  if (stopAdsPopup) stopAdsPopup->ClosePopUp();
  Owner()->SetActive(true);
  ShowAsset(asset);
  if (bannerImage_Image) bannerImage_Image->sprite = asset.Banner();
  if (bannerImage_KeepRatio) {
    if (engine::Sprite* banner = asset.Banner()) bannerImage_KeepRatio->SetSize(banner->PixelSize());
    bannerImage_KeepRatio->Resize();
  }
  closeAdsTimer->Start(closeTime, true);
  onVideoRewardSuccess = std::move(onComplete);
  // A routine from an earlier view may still be waiting for its clip; left running, it would act
  // on the player alongside the new one.
  if (prepareVidCorou) StopRoutine(prepareVidCorou);
  prepareVidCorou = StartRoutine(PlayVideo(asset.FullPathVideoClip()));
  TrackingShowAds(false, "");
}

engine::Routine VideoRewardAdsFormat::PlayVideo(std::string file) {
  engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get();
  if (!player) co_return;
  player->url = std::move(file);
  player->Prepare();
  // A clip that never opens is never started: the count and the reward go on without it.
  while (!player->IsPrepared()) co_await engine::Wait::NextFrame();
  player->Play();
  // The clip's size is read only after preparation, so the ratio is fitted here and not in Show.
  if (bannerVideo_KeepRatio) {
    bannerVideo_KeepRatio->SetSize(
        {static_cast<float>(player->Width()), static_cast<float>(player->Height())});
    bannerVideo_KeepRatio->Resize();
  }
}

// Undoes what TimerDone did in an earlier view: the banner is hidden, the cover returns to its
// counting size and the remaining text replaces the reward text.
void VideoRewardAdsFormat::TimerStarted() {
  PauseGame();
  Common::Master::ChangeAlpha(close_XIcon.Get(), 0.33f);
  if (bannerImage_Image) bannerImage_Image->Owner()->SetActive(false);
  if (close_Cover) close_Cover->Rect().sizeDelta = remainSize;
  if (close_RemainText) {
    close_RemainText->Owner()->SetActive(true);
    Common::Master::ChangeAlpha(close_RemainText.Get(), 1);
  }
  if (close_RewardText) {
    close_RewardText->Owner()->SetActive(false);
    Common::Master::ChangeAlpha(close_RewardText.Get(), 0);
  }
}

void VideoRewardAdsFormat::Tick(int time) {
  if (close_RemainText) close_RemainText->text = std::to_string(time) + " Seconds Remaining";
  // The count runs down from 30, so this is the tick with 25 seconds remaining. The cross becomes
  // opaque in the same step as the button starts to work.
  if (time == kCloseableFrom) {
    Common::Master::ChangeAlpha(close_XIcon.Get(), 1);
    state = RewardVideoState::Closeable;
  }
}

void VideoRewardAdsFormat::TimerDone() {
  using Common::DOTweenManager;
  engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get();
  if (player && player->IsPlaying()) player->Stop();
  // The banner takes the place of the stopped video and fades in from transparent.
  if (bannerImage_Image) {
    bannerImage_Image->Owner()->SetActive(true);
    TweenChangeAlphaImage(bannerImage_Image.Get(), 0, 1, 0.25f, true).SetEase(tween::Ease::Linear);
  }
  if (close_Cover)
    DOTweenManager::TweenSizeDelta(close_Cover.Get(), rewardSize, animTime, true)
        .SetEase(tween::Ease::Linear);
  if (close_RewardText) {
    close_RewardText->Owner()->SetActive(true);
    DOTweenManager::TweenChangeAlphaText(close_RewardText.Get(), 1.0f, animTime, true)
        .SetEase(tween::Ease::Linear);
  }
  if (close_RemainText)
    DOTweenManager::TweenChangeAlphaText(close_RemainText.Get(), 0.0f, animTime, true)
        .SetEase(tween::Ease::Linear);
  // From here a close tap earns the reward, and no longer asks first.
  state = RewardVideoState::Complete;
}

void VideoRewardAdsFormat::Callback_OpenStore() {
  TrackingClickAds(false);
  AdsFormatBase::Callback_OpenStore();
}

void VideoRewardAdsFormat::Callback_OnClickCloseAds() {
  switch (state) {
    case RewardVideoState::UnCloseable:
      return;
    case RewardVideoState::Closeable:
      // The clock is held together with the video, so that time spent on the question does not
      // count towards the reward.
      closeAdsTimer->pauseClock = true;
      if (bannerVideo_VideoPlayer) bannerVideo_VideoPlayer->Pause();
      if (stopAdsPopup) stopAdsPopup->OpenPopup();
      return;
    case RewardVideoState::Complete:
      CloseAdsUnit(true);
      return;
  }
}

void VideoRewardAdsFormat::Callback_OnClickResumeAds() {
  if (stopAdsPopup) stopAdsPopup->ClosePopUp();
  closeAdsTimer->pauseClock = false;
  // If the clip is not prepared yet, PlayVideo is still waiting for it and starts it itself.
  if (bannerVideo_VideoPlayer && bannerVideo_VideoPlayer->IsPrepared()) bannerVideo_VideoPlayer->Play();
}

void VideoRewardAdsFormat::Callback_OnClickStopImmediately() {
  CloseAdsUnit(false);
}

void VideoRewardAdsFormat::CloseAdsUnit(bool isSuccess) {
  ResumeGame();
  // Stopping early comes from the popup, where the clock is held; it is released so that the next
  // view's count is not stuck.
  closeAdsTimer->pauseClock = false;
  Owner()->SetActive(false);
  // The callback is taken out before it runs: it fires once per view, and if it shows another ad,
  // the callback stored by that Show is not wiped afterwards.
  if (std::function<void(bool)> done = std::exchange(onVideoRewardSuccess, nullptr)) done(isSuccess);
}

}  // namespace JVT::Ads::Format
