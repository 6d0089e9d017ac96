/*
 * Setup loads the settings, points the relay at this adapter and starts the SDK; OnInitialized
 * then asks for the first ads. Banner, interstitial and rewarded requests go through
 * ScheduleRequest, which waits out a delay and checks the network before it calls the matching
 * DoRequest method. SDK callbacks are posted through the relay, so the loaded, closed and failed
 * handlers run as queued work that updates the ad pointers, the isRequesting flags and the retry
 * counters. Those handlers in turn ask for the next ad, which closes the loop. App-open ads skip
 * ScheduleRequest and load directly. Setup has to come first, because the request methods do
 * nothing without config.
 */
#include "game/ads/ads_admob.h"

#include <algorithm>
#include <string>

#include "game/ads/ads_manager.h"
#include "game/ads/const_value.h"
#include "game/common/internet_manager.h"
#include "game/common/load_source.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/time.h"

namespace JVT::Ads {
namespace {

constexpr std::string_view kBanner = "Banner";
constexpr std::string_view kInterstitial = "Interstitial";
constexpr std::string_view kRewardedVideo = "RewardedVideo";

std::string TrueFalse(bool value) {
  return value ? "True" : "False";
}

ads_sdk::AdSize SdkSize(BannerSizeOp size) {
  switch (size) {
    case BannerSizeOp::Banner_320x50:
      return ads_sdk::AdSize::Banner();
    case BannerSizeOp::IABBanner_468x60:
      return ads_sdk::AdSize::IABBanner();
    case BannerSizeOp::Leaderboard_728x90:
      return ads_sdk::AdSize::Leaderboard();
    case BannerSizeOp::SmartBanner:
    case BannerSizeOp::MediumRectangle_300x250:
      return ads_sdk::AdSize::SmartBanner();
  }
  return ads_sdk::AdSize::SmartBanner();
}

std::string StateName(ads_sdk::AdapterStatus::State state) {
  return state == ads_sdk::AdapterStatus::State::Ready ? "Ready" : "NotReady";
}

}  // namespace

// Takes the work from whichever thread the SDK calls on and queues it on the adapter. The lock is
// held across SafeCallback, so OnDestroy cannot clear target between the null test and the call.
// Once target is null the work is dropped without running.
void AdsAdmob::SdkRelay::Post(std::function<void()> work) {
  std::lock_guard<std::mutex> guard(lock);
  if (target) target->SafeCallback(std::move(work));
}

// The relay is cut before the banner goes, so events caused by the teardown are dropped. The inner
// scope releases the lock before Destroy: if Destroy raised an event on this same thread, Post
// would otherwise try to take a std::mutex that the thread already holds.
void AdsAdmob::OnDestroy() {
  {
    std::lock_guard<std::mutex> guard(relay->lock);
    relay->target = nullptr;
  }
  if (bannerView) bannerView->Destroy();
}

void AdsAdmob::OnSdk(std::function<void()> work) const {
  relay->Post(std::move(work));
}

// Debug lines need loaded settings with enableLog set; LogError writes its line in either case.
void AdsAdmob::Log(std::string_view adType, std::string_view msg) const {
  if (config && config->enableLog)
    engine::Log::Debug("[Ads.Admob." + std::string(adType) + "] " + std::string(msg));
}

void AdsAdmob::LogError(std::string_view adType, std::string_view msg) {
  engine::Log::Error("[Ads.Admob." + std::string(adType) + "] " + std::string(msg));
}

void AdsAdmob::Setup() {
  {
    std::lock_guard<std::mutex> guard(relay->lock);
    relay->target = this;
  }
  // From here on a null config means the settings were not found, and the public show and request
  // methods test for it. The DoRequest methods and the load handlers do not, since they are only
  // reached after a request that had settings.
  config = JVT::Common::LoadSource::LoadObject<AdmobConfig>(AdmobConfig::AssetName());
  if (!config) {
    engine::Log::Error("AdsAdmob: create the settings asset <color=yellow>" +
                       std::string(AdmobConfig::AssetName()) +
                       "</color> in the packaged settings; ads stay off");
    return;
  }
  // With ads blocked the SDK is never initialised, so OnInitialized does not run and no first
  // request is made.
  if (config->isBlockAds) return;
  if (!config->useTestID) {
    // Reports an ad kind that is switched on but has an empty slot id. It only logs; setup carries
    // on with the other kinds.
    auto check = [](bool used, const std::string& id, std::string_view title) {
      if (used && id.empty()) AdsManager::LogError(title, "slot id was not config!");
    };
    check(config->useBannerAd, config->bannerID, ConstValue::Banner);
    check(config->useInterstitialAd, config->interID, ConstValue::Interstitial);
    check(config->useRewardVideoAd, config->rewardVideoID, ConstValue::RewardVideo);
    check(config->useAOA, config->aoaID, ConstValue::RewardInter);
  }
  AdsManager::Log("",
                  "Start Initializing: appID = " + config->AppId() +
                      ", useBanner=" + TrueFalse(config->useBannerAd) +
                      ", useInterstitial=" + TrueFalse(config->useInterstitialAd) +
                      ", useRewardVideo=" + TrueFalse(config->useRewardVideoAd),
                  config->enableLog);
  // The game is made for young children: every request says so, on every platform.
  ads_sdk::MobileAds::SetRequestConfiguration(ads_sdk::RequestConfiguration{true});
  // The SDK callback owns a share of the relay, so the relay and its mutex still exist if the
  // callback arrives after the adapter is gone. The captured this is used only inside posted work,
  // which Post drops once target is null. The other SDK callbacks below follow the same pattern.
  std::shared_ptr<SdkRelay> sdk = relay;
  ads_sdk::MobileAds::Initialize([this, sdk](const ads_sdk::InitializationStatus& status) {
    sdk->Post([this, status] { OnInitialized(status); });
  });
  ads_sdk::MobileAds::SetAppPauseOnBackground(true);
}

// Runs as queued work once the SDK reports back. Rewarded and interstitial ads are asked for here
// without a test, because ScheduleRequest checks their use flags. The banner is loaded ahead only
// when it is to show by itself; otherwise the first ShowBanner asks for it.
void AdsAdmob::OnInitialized(const ads_sdk::InitializationStatus& status) {
  for (const auto& [name, adapter] : status)
    engine::Log::Debug("Adapter " + name + " is " + StateName(adapter.initializationState));
  if (config->autoShowBanner) RequestBanner();
  RequestRewardVideo();
  RequestInterstitial();
  // LoadAppOpenAd does not look at useAOA itself, so the test has to be made here.
  if (config->useAOA) LoadAppOpenAd();
}

bool AdsAdmob::IsInternetAvailable() const {
  return JVT::Common::InternetManager::IsInternetAvailable();
}

float AdsAdmob::BannerHeight() const {
  return bannerView ? bannerView->GetHeightInPixels() : 0;
}

// Requests.

void AdsAdmob::RequestBanner() {
  if (!config) return;
  ScheduleRequest(kBanner, config->useBannerAd, isRequestingBanner, retryBanner, "Will Request after ",
                  &AdsAdmob::DoRequestBanner);
}

void AdsAdmob::RequestInterstitial() {
  if (!config) return;
  ScheduleRequest(kInterstitial, config->useInterstitialAd, isRequestingInter, retryInters,
                  "Will Request after ", &AdsAdmob::DoRequestInterstitial);
}

void AdsAdmob::RequestRewardVideo() {
  if (!config) return;
  ScheduleRequest(kRewardedVideo, config->useRewardVideoAd, isRequestingRewardVideo, retryRewardItem,
                  "Request after ", &AdsAdmob::DoRequestReward);
}

// Common path of the three delayed kinds. The flag and counter are passed by reference, so each
// kind keeps its own state, and load names the method that starts the actual SDK request. The call
// is ignored while ads are blocked, the kind is switched off or a request of that kind is already
// pending, which lets callers ask as often as they like.
void AdsAdmob::ScheduleRequest(std::string_view adType, bool enabled, bool& isRequesting, int& retry,
                               std::string_view message, void (AdsAdmob::*load)()) {
  if (config->isBlockAds || !enabled || isRequesting) return;
  // The capped value is written back, so the counter stays near the table's length however long
  // failures go on. With a table of four delays, a counter of 4 becomes 3 and uses the last delay;
  // the next failure raises it to 4 and it is capped to 3 again.
  retry = std::min(retry, static_cast<int>(retryTimes.size()) - 1);
  const int delay = retryTimes[static_cast<size_t>(retry)];
  // Set before the delay starts and kept through the delay, any wait for the network and the load
  // itself. Only the load's result clears it, so a load handler that forgot to do so would block
  // this kind for good.
  isRequesting = true;
  Log(adType, std::string(message) + std::to_string(delay) + "s, retry=" + std::to_string(retry));
  // The delayed callback outlives this call, so it keeps its own string instead of the view it was
  // given.
  std::string type(adType);
  DelayCallback(static_cast<float>(delay), [this, type, load] {
    if (IsInternetAvailable()) {
      (this->*load)();
      return;
    }
    // The request stays pending while offline, and the retry counter is left alone, since being
    // offline does not count as a failed load.
    LogError(type, "Request: Waiting for internet...");
    WaitInternet(load);
  });
}

// The kinds that find themselves offline share one wait condition, but each starts its own
// routine, so each resumes with its own load method.
void AdsAdmob::WaitInternet(void (AdsAdmob::*load)()) {
  if (!ieWaitInternet) ieWaitInternet = engine::Wait::Until([this] { return IsInternetAvailable(); });
  StartRoutine(IEWaitInternet(load));
}

// Calls load directly when the network is back. Going through ScheduleRequest again would do
// nothing, because the isRequesting flag is still set from the first pass.
engine::Routine AdsAdmob::IEWaitInternet(void (AdsAdmob::*load)()) {
  co_await engine::WaitAwaitable(*ieWaitInternet);
  (this->*load)();
}

std::string AdsAdmob::PaidLine(std::string_view what, const ads_sdk::AdValue& value) {
  return std::string(what) + " (currency: " + value.currencyCode +
         ", value: " + std::to_string(value.valueMicros);
}

// Banner.

void AdsAdmob::DoRequestBanner() {
  Log(kBanner, "Request starting...");
  // The old view is released before its replacement is created, so two banners never stand side by
  // side. Without a view this does nothing and leaves waitToShowBanner as ShowBanner set it.
  DestroyBanner();
  bannerView = ads_sdk::BannerView::Create(
      config->BannerID(), SdkSize(config->bannerSize),
      config->showBannerOnBottom ? ads_sdk::AdPosition::Bottom : ads_sdk::AdPosition::Top);
  // Handlers are attached before LoadAd, so a result that comes quickly still finds them.
  SubscribeBanner();
  bannerView->LoadAd(ads_sdk::AdRequest{});
}

// Handlers belong to the current view, so they have to be attached again for each view that
// DoRequestBanner creates.
void AdsAdmob::SubscribeBanner() {
  std::shared_ptr<SdkRelay> sdk = relay;
  bannerView->OnBannerAdLoaded.Add([this, sdk] {
    sdk->Post([this] {
      Log(kBanner, "OnAdLoaded.");
      // A successful load puts the next request back on the first, lowest-index delay.
      retryBanner = 0;
      isRequestingBanner = false;
      if (config->autoShowBanner || waitToShowBanner) ShowBanner();
    });
  });
  bannerView->OnBannerAdLoadFailed.Add([this, sdk](const ads_sdk::AdError& error) {
    // The message is copied out now, because the error is only a reference from the SDK and the
    // posted work runs after this callback has returned.
    sdk->Post([this, message = error.GetMessage()] {
      LogError(kBanner, "OnAdFailedToLoad: " + message + ".");
      // The flag must be cleared before RequestBanner, or ScheduleRequest would take the failed
      // request for a pending one and return. Raising the counter first moves the new request one
      // step along the delay table. Banners ask again here whatever requestOnLoadFailed says.
      isRequestingBanner = false;
      ++retryBanner;
      RequestBanner();
    });
  });
  bannerView->OnAdImpressionRecorded.Add(
      [this, sdk] { sdk->Post([this] { Log(kBanner, "OnAdOpened..."); }); });
}

void AdsAdmob::ShowBanner() {
  if (isBannerShowing) return;
  // A view exists from the moment its load starts, so this branch is also taken while the banner
  // is still loading.
  if (bannerView) {
    waitToShowBanner = false;
    isBannerShowing = true;
    bannerView->Show();
    Log(kBanner, "Show Start.");
    return;
  }
  // Nothing to show yet: the wish is remembered, and the loaded handler calls ShowBanner again
  // when it finds the flag set.
  waitToShowBanner = true;
  RequestBanner();
}

void AdsAdmob::HideBanner() {
  if (!bannerView) return;
  waitToShowBanner = false;
  isBannerShowing = false;
  bannerView->Hide();
}

void AdsAdmob::DestroyBanner() {
  if (!bannerView) return;
  waitToShowBanner = false;
  isBannerShowing = false;
  bannerView->Destroy();
  // With the pointer empty, the next ShowBanner takes the request path instead of showing a
  // destroyed view.
  bannerView.reset();
}

// Interstitial.

bool AdsAdmob::HasInter() {
  if (!config || config->isBlockAds) return false;
  // A held ad may no longer be showable, so the pointer alone is not enough. When the answer is
  // no, the query also starts a request; polling it does not pile up requests, because a pending
  // one makes further calls do nothing.
  if (inter && inter->CanShowAd()) return true;
  RequestInterstitial();
  return false;
}

void AdsAdmob::DoRequestInterstitial() {
  Log(kInterstitial, "Request starting...");
  std::shared_ptr<SdkRelay> sdk = relay;
  ads_sdk::InterstitialAd::Load(
      config->InterID(), ads_sdk::AdRequest{},
      [this, sdk](std::shared_ptr<ads_sdk::InterstitialAd> ad, std::optional<ads_sdk::AdError> error) {
        sdk->Post([this, ad, error] { OnInterstitialLoaded(ad, error); });
      });
}

// Clears the pending flag on both outcomes. A success stores the ad and resets the delay; a
// failure may ask again at once, depending on the settings.
void AdsAdmob::OnInterstitialLoaded(std::shared_ptr<ads_sdk::InterstitialAd> ad,
                                    std::optional<ads_sdk::AdError> error) {
  if (!ad) {
    // An answer with neither ad nor error is a failed load too: left pending, the kind
    // would never be asked for again.
    if (error) {
      LogError(kInterstitial, "OnAdFailedToLoad: " + error->GetMessage() + ".");
    } else {
      Log(kInterstitial, "Interstitial ad failed to load.");
    }
    isRequestingInter = false;
    // With this setting off, the counter stays as it is and the next attempt comes from a later
    // HasInter or ShowInterstitial.
    if (config->requestOnLoadFailed) {
      ++retryInters;
      RequestInterstitial();
    }
    return;
  }
  Log(kInterstitial, "Interstitial ad loaded.");
  // Must be stored before SubscribeInterstitial, which attaches its handlers through this member.
  inter = ad;
  Log(kInterstitial, "OnAdLoaded.");
  retryInters = 0;
  isRequestingInter = false;
  SubscribeInterstitial();
}

void AdsAdmob::SubscribeInterstitial() {
  std::shared_ptr<SdkRelay> sdk = relay;
  inter->OnAdFullScreenContentOpened.Add([this, sdk] {
    sdk->Post([this] {
      Log(kInterstitial, "Interstitial ad opening.");
      Log(kInterstitial, "OnAdOpened...");
    });
  });
  inter->OnAdFullScreenContentClosed.Add([this, sdk] {
    sdk->Post([this] {
      Log(kInterstitial, "Interstitial ad closed.");
      InterstitialClosed();
    });
  });
  // The impression already starts the request for the next ad, so its delay and load can run while
  // this one is on screen. If that request is still pending at closing time, the one made by
  // InterstitialClosed is ignored.
  inter->OnAdImpressionRecorded.Add([this, sdk] {
    sdk->Post([this] {
      Log(kInterstitial, "Interstitial ad recorded an impression.");
      RequestInterstitial();
    });
  });
  inter->OnAdClicked.Add(
      [this, sdk] { sdk->Post([this] { Log(kInterstitial, "Interstitial ad recorded a click."); }); });
  // Ends a show that never reached the screen. Taking the callback out of the member first means
  // it is answered at most once, since a later event finds the member empty.
  inter->OnAdFullScreenContentFailed.Add([this, sdk](const ads_sdk::AdError& error) {
    sdk->Post([this, message = error.GetMessage()] {
      Log(kInterstitial, "Interstitial ad failed to show with error: " + message);
      // The caller waits for its answer: an ad that never came on screen was not shown.
      if (std::function<void(bool)> callback = std::exchange(onInterSuccess, nullptr))
        SafeCallback([callback] { callback(false); });
      RequestInterstitial();
    });
  });
  inter->OnAdPaid.Add([this, sdk](const ads_sdk::AdValue& value) {
    sdk->Post(
        [this, value] { Log(kInterstitial, PaidLine("Interstitial ad received a paid event.", value)); });
  });
}

// Finishes a show that reached the screen: the caller is told true and the next ad is requested.
void AdsAdmob::InterstitialClosed() {
  // Sets the game to normal speed whatever the scale was before the ad.
  engine::Time::SetTimeScale(1);
  Log(kInterstitial, "OnAdClosed.");
  if (std::function<void(bool)> callback = std::exchange(onInterSuccess, nullptr))
    SafeCallback([callback] { callback(true); });
  RequestInterstitial();
}

// The callback is answered right here when no ad can be shown; otherwise it is kept in
// onInterSuccess until the closed or failed event arrives.
void AdsAdmob::ShowInterstitial(std::function<void(bool)> callback) {
  if (!config || config->isBlockAds) {
    if (callback) callback(false);
    return;
  }
  // A true result also guarantees that inter is not null, which the Show call below relies on.
  if (HasInter()) {
    // Stored before Show, so the events of this ad find it in place.
    onInterSuccess = std::move(callback);
    Log(kInterstitial, "Show start..");
    inter->Show();
    return;
  }
  Log(kInterstitial, "Show failed: ad not ready. Invoke callback.");
  if (callback) callback(false);
  RequestInterstitial();
}

void AdsAdmob::DestroyInter() {
  if (!inter) return;
  inter->Destroy();
  inter.reset();
}

// Rewarded video.

bool AdsAdmob::HasRewardVideo() {
  if (!config || config->isBlockAds) return false;
  // Works as in HasInter: a miss also requests the next ad.
  if (rewardVideo && rewardVideo->CanShowAd()) return true;
  RequestRewardVideo();
  return false;
}

void AdsAdmob::DoRequestReward() {
  Log(kRewardedVideo, "Request starting...");
  std::shared_ptr<SdkRelay> sdk = relay;
  ads_sdk::RewardedAd::Load(
      config->RewardVideoID(), ads_sdk::AdRequest{},
      [this, sdk](std::shared_ptr<ads_sdk::RewardedAd> ad, std::optional<ads_sdk::AdError> error) {
        sdk->Post([this, ad, error] { OnRewardLoaded(ad, error); });
      });
}

// Same outcome handling as for interstitials, with one addition: a success also raises
// OnRewardAdLoaded for listeners such as the facade.
void AdsAdmob::OnRewardLoaded(std::shared_ptr<ads_sdk::RewardedAd> ad,
                              std::optional<ads_sdk::AdError> error) {
  if (!ad) {
    if (error) {
      Log(kRewardedVideo, "Rewarded ad failed to load with error: " + error->GetMessage());
      engine::Log::Error("RewardedVideoOnAdFailedToLoad: " + error->GetMessage());
    } else {
      Log(kRewardedVideo, "Rewarded ad failed to load.");
    }
    isRequestingRewardVideo = false;
    if (config->requestOnLoadFailed) {
      ++retryRewardItem;
      RequestRewardVideo();
    }
    return;
  }
  Log(kRewardedVideo, "Rewarded ad loaded.");
  Log(kRewardedVideo, "OnAdLoaded.");
  retryRewardItem = 0;
  isRequestingRewardVideo = false;
  SafeCallback([this] { OnRewardAdLoaded.Raise(); });
  rewardVideo = ad;
  SubscribeReward();
}

void AdsAdmob::SubscribeReward() {
  std::shared_ptr<SdkRelay> sdk = relay;
  rewardVideo->OnAdFullScreenContentOpened.Add([this, sdk] {
    sdk->Post([this] {
      Log(kRewardedVideo, "Rewarded ad opening.");
      Log(kRewardedVideo, "OnAdOpening...");
    });
  });
  // Closing always runs the close callback, whether or not the reward was earned. It then discards
  // the success callback, so an unearned reward cannot be paid out by a later ad.
  rewardVideo->OnAdFullScreenContentClosed.Add([this, sdk] {
    sdk->Post([this] {
      Log(kRewardedVideo, "Rewarded ad closed.");
      Log(kRewardedVideo, "OnAdClosed.");
      SafeCallback(std::exchange(onRewardClose, nullptr));
      onRewardSuccess = nullptr;
      RequestRewardVideo();
    });
  });
  rewardVideo->OnAdImpressionRecorded.Add(
      [this, sdk] { sdk->Post([this] { Log(kRewardedVideo, "Rewarded ad recorded an impression."); }); });
  rewardVideo->OnAdClicked.Add(
      [this, sdk] { sdk->Post([this] { Log(kRewardedVideo, "Rewarded ad recorded a click."); }); });
  // A failed show ends like a close for the caller: onRewardClose runs, the reward is dropped and
  // a new ad is requested.
  rewardVideo->OnAdFullScreenContentFailed.Add([this, sdk](const ads_sdk::AdError& error) {
    sdk->Post([this, message = error.GetMessage()] {
      LogError(kRewardedVideo, "OnAdFailedToShow: " + message + ".");
      SafeCallback(std::exchange(onRewardClose, nullptr));
      onRewardSuccess = nullptr;
      RequestRewardVideo();
      Log(kRewardedVideo, "Rewarded ad failed to show with error: " + message);
    });
  });
  rewardVideo->OnAdPaid.Add([this, sdk](const ads_sdk::AdValue& value) {
    sdk->Post([this, value] { Log(kRewardedVideo, PaidLine("Rewarded ad received a paid event.", value)); });
  });
}

// Has three early answers: without settings only onClosed runs, with ads blocked only onSuccess
// runs, so the player gets the reward without an ad, and with no ad ready only onClosed runs.
void AdsAdmob::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
  if (!config) {
    if (onClosed) onClosed();
    return;
  }
  if (config->isBlockAds) {
    if (onSuccess) onSuccess();
    return;
  }
  if (HasRewardVideo()) {
    onRewardSuccess = std::move(onSuccess);
    onRewardClose = std::move(onClosed);
    Log(kRewardedVideo, "Show start...");
    std::shared_ptr<SdkRelay> sdk = relay;
    // The reward callback only pays out; closing is reported separately by the closed event. The
    // grant has to be handled before the close, which clears onRewardSuccess.
    rewardVideo->Show([this, sdk](const ads_sdk::Reward& reward) {
      sdk->Post([this, amount = reward.amount] {
        Log(kRewardedVideo, "Rewarded ad granted a reward: " + std::to_string(amount));
        Log(kRewardedVideo, "OnEarnedReward successfully.");
        // Exchanged for null, so a second grant for the same show finds no callback left.
        SafeCallback(std::exchange(onRewardSuccess, nullptr));
      });
    });
    return;
  }
  Log(kRewardedVideo, "Show failed: ad not ready. Invoke onClosed callback.");
  if (onClosed) onClosed();
  RequestRewardVideo();
}

// App-open ad.

bool AdsAdmob::IsAOAAvailable() const {
  return appOpenAd && appOpenAd->CanShowAd();
}

// Loads at once, without the delay, pending flag or network check of ScheduleRequest. The held ad
// is destroyed first, so between this call and a successful load IsAOAAvailable is false.
void AdsAdmob::LoadAppOpenAd() {
  if (!config) return;
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  engine::Log::Debug("Loading the app open ad.");
  std::shared_ptr<SdkRelay> sdk = relay;
  ads_sdk::AppOpenAd::Load(
      config->AOAID(), ads_sdk::AdRequest{},
      [this, sdk](std::shared_ptr<ads_sdk::AppOpenAd> ad, std::optional<ads_sdk::AdError> error) {
        sdk->Post([this, ad, error] { OnAppOpenLoaded(ad, error); });
      });
}

void AdsAdmob::OnAppOpenLoaded(std::shared_ptr<ads_sdk::AppOpenAd> ad,
                               std::optional<ads_sdk::AdError> error) {
  // Either a missing ad or a reported error counts as failure. appOpenAd then stays empty, as
  // LoadAppOpenAd left it.
  if (!ad || error) {
    engine::Log::Error("app open ad failed to load an ad with error : " +
                       (error ? error->GetMessage() : std::string("no ad")));
    return;
  }
  engine::Log::Debug("App open ad loaded with response : " + ad->GetResponseInfo());
  appOpenAd = ad;
  SubscribeAppOpen();
}

void AdsAdmob::SubscribeAppOpen() {
  std::shared_ptr<SdkRelay> sdk = relay;
  // Handlers that only log capture the relay and not this, since they touch no adapter state. They
  // are still posted, so their lines are written from the queue like the rest.
  appOpenAd->OnAdPaid.Add([sdk](const ads_sdk::AdValue& value) {
    sdk->Post([value] {
      engine::Log::Debug("App open ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode +
                         ".");
    });
  });
  appOpenAd->OnAdImpressionRecorded.Add(
      [sdk] { sdk->Post([] { engine::Log::Debug("App open ad recorded an impression."); }); });
  appOpenAd->OnAdClicked.Add([sdk] { sdk->Post([] { engine::Log::Debug("App open ad was clicked."); }); });
  appOpenAd->OnAdFullScreenContentOpened.Add(
      [sdk] { sdk->Post([] { engine::Log::Debug("App open ad full screen content opened."); }); });
  // A normal close answers with onAOASuccess, drops the failure callback and loads the next ad.
  appOpenAd->OnAdFullScreenContentClosed.Add([this, sdk] {
    sdk->Post([this] {
      engine::Log::Debug("App open ad full screen content closed.");
      SafeCallback(std::exchange(onAOASuccess, nullptr));
      onAOAFailed = nullptr;
      LoadAppOpenAd();
    });
  });
  appOpenAd->OnAdFullScreenContentFailed.Add([this, sdk](const ads_sdk::AdError& error) {
    sdk->Post([this, message = error.GetMessage()] {
      engine::Log::Error("App open ad failed to open full screen content with error : " + message);
      // The caller hears that it is over, as when no ad was ready.
      SafeCallback(std::exchange(onAOAFailed, nullptr));
      onAOASuccess = nullptr;
    });
  });
}

// Exactly one of the two callbacks is meant to answer a show: onSuccess after the ad was closed,
// onClosed when it could not be shown. Despite its name, onClosed does not run after a normal
// close.
void AdsAdmob::ShowAppOpenAd(std::function<void()> onSuccess, std::function<void()> onClosed) {
  onAOASuccess = std::move(onSuccess);
  onAOAFailed = std::move(onClosed);
  if (!IsAOAAvailable()) {
    engine::Log::Error("App open ad is not ready yet.");
    // Nothing will come on screen: the caller's onClosed is its only answer.
    onAOASuccess = nullptr;
    // Moved out of the member before the call, so a callback that starts another show does not
    // have its new callbacks overwritten afterwards.
    if (std::function<void()> closed = std::exchange(onAOAFailed, nullptr)) closed();
    return;
  }
  engine::Log::Debug("Showing app open ad.");
  appOpenAd->Show();
}

}  // namespace JVT::Ads
