#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "game/ads/admob_config.h"
#include "game/ads/safe_call_back.h"
#include "game/common/retry_schedule.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/routine.h"

namespace JVT::Ads {

/// Drives the ads SDK: initialises it, keeps one banner, interstitial, rewarded and
/// app-open ad loaded, asks again after use or failure on a growing delay, waits for the
/// network while offline, and turns the SDK's events, which come on its own thread, into
/// completions on the main loop. The ads facade sets it up; nothing else calls it.
class AdsAdmob : public SafeCallBack {
 public:
  /// Raised on the main loop each time a rewarded ad has loaded.
  engine::Event<> OnRewardAdLoaded;

  void Setup();
  /// Null when the settings asset was not found.
  const AdmobConfig* Config() const { return config.get(); }
  bool IsInternetAvailable() const;
  float BannerHeight() const;

  bool HasInter();
  bool HasRewardVideo();
  bool IsAOAAvailable() const;

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowInterstitial(std::function<void(bool)> callback);
  void DestroyInter();
  void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);
  void LoadAppOpenAd();
  void ShowAppOpenAd(std::function<void()> onSuccess, std::function<void()> onClosed);

  /// The facade's banner pass-through clears these too.
  bool waitToShowBanner = false;
  bool isBannerShowing = false;
  std::shared_ptr<ads_sdk::BannerView> bannerView;

  static constexpr const auto& retryTimes = Common::RetrySchedule::kSeconds;

  void OnDestroy() override;

 private:
  /// Carries the SDK's callbacks to this component's queue; cut off when it goes, so a
  /// late event from the SDK's thread never reaches a destroyed adapter.
  struct SdkRelay {
    std::mutex lock;
    AdsAdmob* target = nullptr;
    void Post(std::function<void()> work);
  };

  void Log(std::string_view adType, std::string_view msg) const;
  static void LogError(std::string_view adType, std::string_view msg);
  void OnSdk(std::function<void()> work) const;

  void OnInitialized(const ads_sdk::InitializationStatus& status);
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardVideo();
  void ScheduleRequest(std::string_view adType, bool enabled, bool& isRequesting, int& retry,
                       std::string_view message, void (AdsAdmob::*load)());
  void WaitInternet(void (AdsAdmob::*load)());
  engine::Routine IEWaitInternet(void (AdsAdmob::*load)());

  void DoRequestBanner();
  void DoRequestInterstitial();
  void DoRequestReward();
  void OnInterstitialLoaded(std::shared_ptr<ads_sdk::InterstitialAd> ad,
                            std::optional<ads_sdk::AdError> error);
  void OnRewardLoaded(std::shared_ptr<ads_sdk::RewardedAd> ad, std::optional<ads_sdk::AdError> error);
  void OnAppOpenLoaded(std::shared_ptr<ads_sdk::AppOpenAd> ad, std::optional<ads_sdk::AdError> error);
  void SubscribeBanner();
  void SubscribeInterstitial();
  void SubscribeReward();
  void SubscribeAppOpen();
  void InterstitialClosed();
  static std::string PaidLine(std::string_view what, const ads_sdk::AdValue& value);

  std::unique_ptr<AdmobConfig> config;
  std::shared_ptr<ads_sdk::InterstitialAd> inter;
  std::shared_ptr<ads_sdk::RewardedAd> rewardVideo;
  std::shared_ptr<ads_sdk::AppOpenAd> appOpenAd;
  std::function<void(bool)> onInterSuccess;
  std::function<void()> onRewardSuccess;
  std::function<void()> onRewardClose;
  std::function<void()> onAOASuccess;
  std::function<void()> onAOAFailed;
  bool isRequestingBanner = false;
  bool isRequestingInter = false;
  bool isRequestingRewardVideo = false;
  int retryBanner = 0;
  int retryInters = 0;
  int retryRewardItem = 0;
  std::optional<engine::WaitAwaitable> ieWaitInternet;
  std::shared_ptr<SdkRelay> relay = std::make_shared<SdkRelay>();
};

}  // namespace JVT::Ads
