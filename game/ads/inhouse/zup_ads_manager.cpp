#include "game/ads/inhouse/zup_ads_manager.h"

namespace JVT::Ads {

void ZupAdsManager::Setup() {}

bool ZupAdsManager::HasAdsFromServer() const {
  return isAdsAssetsAble;
}

bool ZupAdsManager::HasAds() const {
  return isDefaultAssetsAble || HasAdsFromServer();
}

bool ZupAdsManager::ShowInterstitial(std::function<void(bool)> onShowAdFinished) {
  if (onShowAdFinished) onShowAdFinished(false);
  return false;
}

bool ZupAdsManager::ShowRewardVideo(std::function<void()> /*onSuccess*/, std::function<void()> onClosed) {
  if (onClosed) onClosed();
  return false;
}

}  // namespace JVT::Ads
