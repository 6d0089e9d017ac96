/*
 * Shows and hides the popup by switching its own object on and off.
 */
#include "game/ads/inhouse/stop_reward_ads_popup.h"

#include "platform/engine/core/scene_object.h"

namespace JVT::Ads::Format {

void StopRewardAdsPopup::OpenPopup() {
  Owner()->SetActive(true);
}

void StopRewardAdsPopup::ClosePopUp() {
  Owner()->SetActive(false);
}

}  // namespace JVT::Ads::Format
