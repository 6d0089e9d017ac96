#pragma once

#include <functional>
#include <string>

#include "game/ads/reward_ads_prompt.h"

namespace JVT::Ads {

/// The older rewarded-ad prompt: like RewardInterstitialPopup, and it also reports a
/// refusal, onComplete(false) when closed. Made from "Rewarded ads canvas".
class RewardedAdsDialogOld : public RewardAdsPrompt {
 public:
  static constexpr const char* ScreenName = "Rewarded ads canvas";

  /// The drawing order of its canvas.
  std::string sortingLayer = "Default";
  int orderInLayer = 0;

  static RewardedAdsDialogOld* Instance();

  /// Shows the banner child with index bannerOption.
  void OpenDialog(std::function<void(bool)> onComplete, int bannerOption);

 private:
  void OnCountEnded() override;
  void OnClosedByPlayer() override;

  std::function<void(bool)> onComplete;

  static inline engine::Ref<RewardedAdsDialogOld> _instance;
};

}  // namespace JVT::Ads
