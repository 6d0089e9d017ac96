/*
 * Reports, links and pauses on behalf of the full-screen ad formats. A format calls ShowAsset
 * first, since that supplies the urlGame a tap opens. PauseGame and ResumeGame form a pair around
 * one flag held by this object, so repeating either call changes nothing.
 */
#include "game/ads/inhouse/ads_format_base.h"

#include "game/ads/const_value.h"
#include "game/ads/inhouse/ad_asset.h"
#include "game/ads/inhouse/leave_game.h"
#include "game/ads/inhouse/zup_ads_networking.h"
#include "game/analytics/ga_manager.h"
#include "game/common/do_tween_manager.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/time.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace JVT::Ads::Format {

// isInterAds only selects the analytics event; the server gets the same two posts for both
// formats.
void AdsFormatBase::TrackingShowAds(bool isInterAds, std::string_view showPos) {
  if (isInterAds) {
    FirebaseLib::FA::GAManager::Instance()->TrackShowInterAds(showPos, ConstValue::ZupAds);
  } else {
    FirebaseLib::FA::GAManager::Instance()->TrackShowRewardVideoAds(showPos, ConstValue::ZupAds);
  }
  ZupAdsNetworking::PostData(std::string(ConstValue::AdImpression), nullptr);
  ZupAdsNetworking::PostData(std::string(ConstValue::AdCount), nullptr);
}

void AdsFormatBase::TrackingClickAds(bool isInterAds) {
  if (isInterAds) {
    FirebaseLib::FA::GAManager::Instance()->TrackClickInterAds();
  } else {
    FirebaseLib::FA::GAManager::Instance()->TrackClickVideoRewardAds();
  }
  // The stored count starts from 0, so the first click writes 1, and both formats add to the same
  // key.
  engine::Prefs::SetInt(ConstValue::ClickZupAdCountKey,
                        engine::Prefs::GetInt(ConstValue::ClickZupAdCountKey, 0) + 1);
  ZupAdsNetworking::PostData(std::string(ConstValue::AdClick), nullptr);
}

void AdsFormatBase::Callback_OpenStore() {
  if (!urlGame.empty()) LeaveGame::OpenUrl(urlGame);
}

void AdsFormatBase::PauseGame() {
  // A second pause would save the 0 set below as the scale to restore, and the game would stay
  // frozen after ResumeGame.
  if (paused) return;
  paused = true;
  currentTimeScale = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  engine::AudioSystem::Device().PauseAll();
}

void AdsFormatBase::ResumeGame() {
  // Without a pause to undo, this would overwrite the running time scale with an old saved value,
  // or with the initial 1.
  if (!paused) return;
  paused = false;
  engine::Time::SetTimeScale(currentTimeScale);
  engine::AudioSystem::Device().ResumeAll();
}

tween::Tween AdsFormatBase::TweenChangeAlphaImage(engine::Image* image, float start, float to, float duration,
                                                  bool isUsingUnscaleTime) {
  return Common::DOTweenManager::TweenChangeAlphaImage(image, start, to, duration, isUsingUnscaleTime);
}

void AdsFormatBase::ShowAsset(const AdAsset& asset) {
  urlGame = asset.UrlGame();
  // The image gets a plain pointer; the asset keeps ownership of the sprite.
  if (iconImage) iconImage->sprite = asset.Icon();
  if (nameText) nameText->text = asset.NameGame();
}

}  // namespace JVT::Ads::Format
