#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/ads/banner_size_op.h"

namespace JVT::Ads {

/// The AdMob adapter's settings asset: "Admob config android" on Android (and in the
/// development editor on Windows), "Admob config ios" everywhere else.
class AdmobConfig {
 public:
  static constexpr std::string_view AndroidAssetName = "Admob config android";
  static constexpr std::string_view IosAssetName = "Admob config ios";
  /// The asset this platform loads.
  static std::string_view AssetName();

  bool enableLog = false;
  bool useTestID = false;
  // BLOCK REQUEST
  bool isBlockAds = false;
  // Retry to request? By default, when the ad request failed, it will retry to request with
  // the increasing delay time. If disable this, it will not retry any one until the method
  // `Show` be called.
  bool requestOnLoadFailed = true;
  // App id
  std::string appID;
  // Banner
  bool useBannerAd = false;
  std::string bannerID;
  BannerSizeOp bannerSize = BannerSizeOp::SmartBanner;
  bool autoShowBanner = false;
  bool showBannerOnBottom = false;
  // Interstitial
  bool useInterstitialAd = false;
  std::string interID;
  float inter_interval = 0;
  // RewardVideo
  bool useRewardVideoAd = false;
  std::string rewardVideoID;
  float rv_interval = 0;
  // AppOpenAds
  bool useAOA = false;
  std::string aoaID;
  // NativeAds
  bool useNative = false;
  std::string nativeID;

  /// Fills the fields the file names; a field of the wrong type keeps its default and is
  /// named in an error line. False only when the file is not an object.
  bool ReadSettings(const nlohmann::json& json);

  bool EnableLog() const { return enableLog; }
  bool UseTestID() const { return useTestID; }
  bool IsBlockAds() const { return isBlockAds; }
  void IsBlockAds(bool block) { isBlockAds = block; }
  bool RequestOnLoadFailed() const { return requestOnLoadFailed; }
  bool UseBannerAd() const { return useBannerAd; }
  BannerSizeOp BannerSize() const { return bannerSize; }
  bool ShowBannerOnBottom() const { return showBannerOnBottom; }
  bool AutoShowBanner() const { return autoShowBanner; }
  bool UseInterstitialAd() const { return useInterstitialAd; }
  float Inter_Interval() const { return inter_interval; }
  bool UseRewardVideoAd() const { return useRewardVideoAd; }
  float Rv_interval() const { return rv_interval; }
  bool UseAOA() const { return useAOA; }

  /// The test application id with useTestID, else appID.
  std::string AppId() const;
  /// Empty when the kind is off; the platform's test unit with useTestID; else the configured id.
  std::string BannerID() const;
  std::string InterID() const;
  std::string RewardVideoID() const;
  std::string AOAID() const;
  std::string NativeID() const;
};

}  // namespace JVT::Ads
