#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk/ad_screen.h"
#include "platform/ads_sdk/ad_worker.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/video/video_playback.h"

namespace engine {
class SceneObject;
}

namespace ads_sdk {

/// A rewarded ad's trailer, read on a worker as the ad loaded (opened, its first picture
/// decoded, closed again); the screen that shows the ad takes it.
struct TrailerOpening {
  std::future<std::optional<engine::VideoPlayback::Still>> still;
};

/// What the SDK keeps between calls. `lock` guards the fields after it; `delivery` is held
/// while an event is raised, so Destroy can promise that none comes after it.
struct SdkState {
  std::recursive_mutex delivery;
  std::mutex lock;
  RequestConfiguration configuration;
  bool pauseOnBackground = false;
  bool steppedClock = false;
  NetworkSettings network = DefaultNetwork();
  std::map<AdFormat, size_t> loads;
  std::map<AdFormat, size_t> turns;
  std::function<void(const SdkRecord&)> recorder;
  std::vector<std::weak_ptr<BannerView>> banners;
  std::atomic<int64_t> frame{0};
  AdWorker worker;
  engine::Ref<AdScreen> screen;  // main loop only

  static NetworkSettings DefaultNetwork();
};

/// The SDK's shared steps; a friend of the ad classes.
struct SdkInternals {
  static SdkState& State();
  static void EnsureStarted();
  static void RecordCall(std::string name, std::optional<AdFormat> kind = {},
                         const std::string& adUnitId = "", std::optional<bool> childDirected = {});
  static void RecordEvent(std::string name, std::optional<AdFormat> kind = {},
                          const std::string& adUnitId = "");
  /// Runs step on the worker after delay, under the delivery lock.
  static void Deliver(double delay, std::function<void()> step);

  /// What the network answers the next load of format: the outcome and, for a fill, the creative.
  static FormatSettings::Outcome NextOutcome(AdFormat format, std::optional<Creative>& creative,
                                             double& latency, std::string& failure);
  template <typename Ad>
  static void Load(AdFormat format, const std::string& adUnitId, LoadCallback<Ad> callback);

  /// Raises one event of a full-screen ad unless it was destroyed.
  static void RaiseAdEvent(const std::shared_ptr<FullScreenAd>& ad, const char* name,
                           const std::function<void(FullScreenAd&)>& raise);
  static void FailToShow(const std::shared_ptr<FullScreenAd>& ad, const std::string& message);
  static bool IsDestroyed(const FullScreenAd& ad);
  /// The screen's steps, on the main loop.
  static void ScreenOpened(const std::shared_ptr<FullScreenAd>& ad);
  static void ScreenClicked(const std::shared_ptr<FullScreenAd>& ad);
  static void ScreenRewarded(const std::shared_ptr<FullScreenAd>& ad,
                             const std::function<void(const Reward&)>& onUserEarnedReward);
  static void ScreenClosed(const std::shared_ptr<FullScreenAd>& ad);
  /// The ad's trailer opened as it loaded, taken by the screen that plays it; empty when none.
  static std::shared_ptr<TrailerOpening> TakeTrailer(FullScreenAd& ad);

  /// Puts every banner's strip on screen or takes it away as its state says. Main loop only.
  static void SyncBanners();
  static void BannerClicked(const std::shared_ptr<BannerView>& banner);
  static void BannerShownFirst(const std::shared_ptr<BannerView>& banner);
  static std::optional<Creative> BannerCreative(const BannerView& banner, bool& wanted);
};

template <typename Ad>
void SdkInternals::Load(AdFormat format, const std::string& adUnitId, LoadCallback<Ad> callback) {
  RecordCall("load", format, adUnitId);
  std::optional<Creative> creative;
  double latency = 0;
  std::string failure;
  FormatSettings::Outcome outcome = NextOutcome(format, creative, latency, failure);
  Deliver(latency, [format, adUnitId, callback, outcome, creative, failure] {
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;
    if (outcome == FormatSettings::Outcome::Fill) {
      ad = std::shared_ptr<Ad>(new Ad(format, adUnitId, creative.value_or(Creative{})));
      if (format == AdFormat::Rewarded && !ad->creative.video.empty()) {
        ad->trailer = std::make_shared<TrailerOpening>();
        ad->trailer->still =
            std::async(std::launch::async, &engine::VideoPlayback::ReadStill, ad->creative.video.string());
      }
      RecordEvent("loaded", format, adUnitId);
    } else if (outcome == FormatSettings::Outcome::Fail) {
      error = AdError{failure};
      RecordEvent("load-failed", format, adUnitId);
    } else {
      RecordEvent("load-empty", format, adUnitId);
    }
    if (callback) callback(ad, error);
  });
}

}  // namespace ads_sdk
