#pragma once

#include <functional>
#include <string>

#include "game/ads/reward_ads_prompt.h"

namespace JVT::Ads {

/// Announces a rewarded ad and starts it after a 5-second count, or at once from its
/// start button. Made on first use from the packaged screen "Reward inter popup".
class RewardInterstitialPopup : public RewardAdsPrompt {
 public:
  static constexpr const char* ScreenName = "Reward inter popup";

  /// Null, with an error line, when the packaged screen is missing.
  static RewardInterstitialPopup* Instance();

  /// Shows the banner child named bannerName (none when no child has that name).
  void OpenDialog(std::function<void()> onShowAds, const std::string& bannerName);

 private:
  void OnCountEnded() override;

  std::function<void()> onShowAds;

  static inline engine::Ref<RewardInterstitialPopup> _instance;
};

}  // namespace JVT::Ads
