/*
 * Creates the popup from its packaged screen on the first Instance call and reuses it afterwards.
 * OpenDialog stores the callback that OnCountEnded later runs.
 */
#include "game/ads/reward_interstitial_popup.h"

#include "game/common/load_source.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace JVT::Ads {

RewardInterstitialPopup* RewardInterstitialPopup::Instance() {
  if (_instance) return _instance.Get();
  const engine::Template* screen = JVT::Common::LoadSource::LoadObject<engine::Template>(ScreenName);
  if (!screen) {
    engine::Log::Error(std::string("RewardInterstitialPopup: no packaged screen \"") + ScreenName + "\"");
    return nullptr;
  }
  engine::SceneObject* root = engine::World::Instantiate(*screen, nullptr);
  // A failed attempt leaves _instance null, so the next call tries again.
  _instance = root ? root->GetComponentInChildren<RewardInterstitialPopup>() : nullptr;
  if (!_instance) {
    engine::Log::Error(std::string("RewardInterstitialPopup: \"") + ScreenName + "\" carries no popup");
    return nullptr;
  }
  // Reached only for a newly made popup, so the buttons are subscribed once.
  _instance->Setup();
  return _instance.Get();
}

void RewardInterstitialPopup::OpenDialog(std::function<void()> onShowAds_, const std::string& bannerName) {
  onShowAds = std::move(onShowAds_);
  // Capturing bannerName by reference is enough, as Open calls the lambda only before it returns.
  Open([&bannerName](engine::SceneObject& banner, int) { return banner.name == bannerName; });
}

void RewardInterstitialPopup::OnCountEnded() {
  if (onShowAds) onShowAds();
}

}  // namespace JVT::Ads
