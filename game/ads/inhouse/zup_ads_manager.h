#pragma once

#include <functional>
#include <memory>

#include "game/ads/inhouse/ad_get_data.h"
#include "game/ads/safe_call_back.h"

namespace JVT::Ads {

/// The in-house ad network's inventory on the device and its full-screen formats. Its
/// inventory is empty: it has no default creative and no ads from the server, so it never
/// has an ad to show, and every show answers that none is on screen.
class ZupAdsManager : public SafeCallBack {
 public:
  void Setup();

  bool IsDefaultAssetsAble() const { return isDefaultAssetsAble; }
  bool IsInforAdsAble() const { return isInforAdsAble; }
  /// Null until the server's list has come.
  const AdGetData* AdsStats() const { return adsStats.get(); }
  bool HasAdsFromServer() const;
  bool HasAds() const;

  /// True when the ad is on screen; otherwise onShowAdFinished(false) has run.
  bool ShowInterstitial(std::function<void(bool)> onShowAdFinished);
  /// True when the ad is on screen; otherwise onClosed has run.
  bool ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);

 private:
  std::unique_ptr<AdGetData> adsStats;
  bool isInforAdsAble = false;
  bool isAdsAssetsAble = false;
  bool isDefaultAssetsAble = false;
};

}  // namespace JVT::Ads
