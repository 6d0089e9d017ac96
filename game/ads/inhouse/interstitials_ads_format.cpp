/*
 * Takes the in-house interstitial from display through countdown to closing. Show fills the screen
 * and starts the timer, whose start pauses the game, whose ticks update the label and whose end
 * sets isCloseable. That flag gates Callback_CloseAds, which resumes the game, hides the screen
 * and then tells the caller. The handlers are wired on the first Show and kept for later ones.
 */
#include "game/ads/inhouse/interstitials_ads_format.h"

#include <string>
#include <utility>

#include "game/ads/inhouse/ad_asset.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace JVT::Ads::Format {

void InterstitialsAdsFormat::Init() {
  isInit = true;
  if (auto* bannerButton = bannerImage ? bannerImage->Owner()->GetComponent<engine::Button>() : nullptr)
    Listen(bannerButton->onClick, &InterstitialsAdsFormat::Callback_OpenStore);
  if (downloadBtn) Listen(downloadBtn->onClick, &InterstitialsAdsFormat::Callback_OpenStore);
  if (closeBtn) Listen(closeBtn->onClick, &InterstitialsAdsFormat::Callback_CloseAds);
  closeAdsTimer = std::make_unique<Common::Timer>(this);
  closeAdsTimer->OnStart = [this] { TimerStarted(); };
  closeAdsTimer->OnTimeChange = [this](int time) { Tick(time); };
  closeAdsTimer->OnDone = [this] { TimerDone(); };
}

void InterstitialsAdsFormat::Show(const AdAsset& asset, std::function<void()> onComplete) {
  // isInit keeps later shows from subscribing to the same buttons again.
  if (!isInit) Init();
  isCloseable = false;
  Owner()->SetActive(true);
  ShowAsset(asset);
  if (bannerImage) {
    if (auto* picture = bannerImage->Owner()->GetComponent<engine::Image>()) picture->sprite = asset.Banner();
    if (engine::Sprite* banner = asset.Banner()) bannerImage->SetSize(banner->PixelSize());
    bannerImage->Resize();
  }
  // The countdown must run on real time, since TimerStarted sets the time scale to 0 through
  // PauseGame.
  closeAdsTimer->Start(closeTime, true);
  onInterSuccess = std::move(onComplete);
  TrackingShowAds(true, "");
}

void InterstitialsAdsFormat::TimerStarted() {
  PauseGame();
  if (closeText) closeText->color = closeTextColor;
  if (closeTimeText) closeTimeText->Owner()->SetActive(true);
  if (checkMarkCloseObj) checkMarkCloseObj->SetActive(false);
}

void InterstitialsAdsFormat::Tick(int time) {
  if (closeTimeText) closeTimeText->text = std::to_string(time);
}

void InterstitialsAdsFormat::TimerDone() {
  if (closeText) closeText->color = engine::Color{1, 1, 1, 1};
  if (closeTimeText) closeTimeText->Owner()->SetActive(false);
  if (checkMarkCloseObj) checkMarkCloseObj->SetActive(true);
  isCloseable = true;
}

void InterstitialsAdsFormat::Callback_OpenStore() {
  // The click is counted before the parental gate is asked, so it counts even when the store page
  // does not open.
  TrackingClickAds(true);
  AdsFormatBase::Callback_OpenStore();
}

void InterstitialsAdsFormat::Callback_CloseAds() {
  // Taps during the countdown are ignored. Clearing the flag below also makes a repeated tap on a
  // closed ad do nothing.
  if (!isCloseable) return;
  isCloseable = false;
  ResumeGame();
  Owner()->SetActive(false);
  // The member is emptied before the call, so each completion runs at most once and may itself
  // call Show without losing the callback it sets.
  if (std::function<void()> done = std::exchange(onInterSuccess, nullptr)) done();
}

}  // namespace JVT::Ads::Format
