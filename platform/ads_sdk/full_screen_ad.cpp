/*
 * Takes a loaded full-screen ad from its show to its close, for interstitial, rewarded and
 * app-open ads alike. The public Show methods end in ShowScreen, which decides under the state
 * lock whether the ad may appear and opens an AdScreen after releasing it. What then happens on
 * the screen comes back through the SdkInternals steps, which post events to the worker through
 * RaiseAdEvent. The shown and destroyed flags are guarded by SdkState::lock, and the delivery lock
 * orders Destroy against events; where both are held, delivery is taken first.
 */
#include "platform/ads_sdk/ad_screen.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/sdk_internals.h"

namespace ads_sdk {
namespace {

// What the local network earns for the app: nothing, said in the form a paid event takes.
const AdValue kLocalValue{0, "USD", 0};

}  // namespace

FullScreenAd::FullScreenAd(AdFormat format_, std::string adUnitId_, Creative creative_)
    : format(format_), adUnitId(std::move(adUnitId_)), creative(std::move(creative_)) {}

bool FullScreenAd::CanShowAd() const {
  std::lock_guard<std::mutex> guard(SdkInternals::State().lock);
  return !shown && !destroyed;
}

// Taking the delivery lock waits out a step the worker is running, and a step that runs later
// finds the flag set and raises nothing. The lock is recursive, so a listener may destroy its own
// ad from inside an event. A second call returns early and is not recorded.
void FullScreenAd::Destroy() {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::recursive_mutex> delivery(state.delivery);
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (destroyed) return;
    destroyed = true;
  }
  // Stays outside the inner block because RecordCall takes state.lock itself, and one thread
  // cannot lock a std::mutex twice.
  SdkInternals::RecordCall("destroy", format, adUnitId);
}

std::string FullScreenAd::GetResponseInfo() const {
  return std::string("LocalAdNetwork ") + std::string(FormatName(format)) + " \"" + creative.name +
         "\" for " + adUnitId;
}

void FullScreenAd::ShowScreen(std::function<void(const Reward&)> onUserEarnedReward) {
  SdkInternals::EnsureStarted();
  SdkInternals::RecordCall("show", format, adUnitId);
  // Needs the ad to be owned by a shared_ptr already, as the ones made by SdkInternals::Load are;
  // otherwise this throws std::bad_weak_ptr.
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  SdkState& state = SdkInternals::State();
  std::string failure;
  NetworkSettings look;
  bool pause = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    FormatSettings& settings = state.network.Format(format);
    if (destroyed) {
      failure = "The ad was destroyed.";
    } else if (shown) {
      failure = "The ad has already been shown.";
    } else if (settings.failNextShow) {
      // The flag is used up only when an ad gets this far: showing a destroyed or spent ad leaves
      // it set for the next show.
      settings.failNextShow = false;
      failure = settings.failureMessage;
    } else if (state.screen) {
      failure = "Another ad is already on screen.";
    }
    // A show that failed spends the ad all the same: the next show needs a new one.
    if (!destroyed) shown = true;
    // Copied so that the screen can be opened without the lock; settings changed after this point
    // do not alter the copy.
    look = state.network;
    pause = state.pauseOnBackground;
  }
  if (!failure.empty()) {
    SdkInternals::FailToShow(self, failure);
    return;
  }
  AdScreen* screen = AdScreen::Open(self, std::move(onUserEarnedReward), look, pause);
  if (!screen) {
    SdkInternals::FailToShow(self, "The ad's creative could not be shown.");
    return;
  }
  state.screen = screen;
  SdkInternals::ScreenOpened(self);
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& /*request*/,
                          LoadCallback<InterstitialAd> callback) {
  SdkInternals::Load<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(callback));
}

void InterstitialAd::Show() {
  ShowScreen(nullptr);
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& /*request*/,
                      LoadCallback<RewardedAd> callback) {
  SdkInternals::Load<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(callback));
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
  ShowScreen(std::move(onUserEarnedReward));
}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& /*request*/,
                     LoadCallback<AppOpenAd> callback) {
  SdkInternals::Load<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(callback));
}

void AppOpenAd::Show() {
  ShowScreen(nullptr);
}

bool SdkInternals::IsDestroyed(const FullScreenAd& ad) {
  std::lock_guard<std::mutex> guard(State().lock);
  return ad.destroyed;
}

// The step holds the shared_ptr, so the ad outlives the wait even if the app lets go of it, and it
// copies the name rather than keep the pointer.
void SdkInternals::RaiseAdEvent(const std::shared_ptr<FullScreenAd>& ad, const char* name,
                                const std::function<void(FullScreenAd&)>& raise) {
  std::string eventName = name;
  Deliver(0, [ad, eventName, raise] {
    // Tested when the step runs, not when it is posted, so an ad destroyed in between stays silent
    // and leaves no record of the event.
    if (IsDestroyed(*ad)) return;
    RecordEvent(eventName, ad->format, ad->adUnitId);
    raise(*ad);
  });
}

void SdkInternals::FailToShow(const std::shared_ptr<FullScreenAd>& ad, const std::string& message) {
  RaiseAdEvent(ad, "failed-to-show", [message](FullScreenAd& target) {
    target.OnAdFullScreenContentFailed.Raise(AdError{message});
  });
}

void SdkInternals::ScreenOpened(const std::shared_ptr<FullScreenAd>& ad) {
  RaiseAdEvent(ad, "opened", [](FullScreenAd& target) { target.OnAdFullScreenContentOpened.Raise(); });
  RaiseAdEvent(ad, "impression", [](FullScreenAd& target) { target.OnAdImpressionRecorded.Raise(); });
  RaiseAdEvent(ad, "paid", [](FullScreenAd& target) { target.OnAdPaid.Raise(kLocalValue); });
}

void SdkInternals::ScreenClicked(const std::shared_ptr<FullScreenAd>& ad) {
  RaiseAdEvent(ad, "clicked", [](FullScreenAd& target) { target.OnAdClicked.Raise(); });
}

void SdkInternals::ScreenRewarded(const std::shared_ptr<FullScreenAd>& ad,
                                  const std::function<void(const Reward&)>& onUserEarnedReward) {
  // The reward is fixed here, before the event is queued. The lock must be released first, because
  // RaiseAdEvent reaches EnsureStarted, which takes it again.
  Reward reward;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    const FormatSettings& settings = State().network.Format(ad->format);
    reward = {settings.rewardAmount, settings.rewardType};
  }
  RaiseAdEvent(ad, "reward", [reward, onUserEarnedReward](FullScreenAd&) {
    if (onUserEarnedReward) onUserEarnedReward(reward);
  });
}

std::shared_ptr<TrailerOpening> SdkInternals::TakeTrailer(FullScreenAd& ad) {
  std::lock_guard<std::mutex> guard(State().lock);
  // Moving leaves the ad's pointer null, so a second call returns null.
  return std::move(ad.trailer);
}

void SdkInternals::ScreenClosed(const std::shared_ptr<FullScreenAd>& ad) {
  // Cleared before the event is posted, so an app that answers "closed" by showing another ad does
  // not find this screen in the way.
  State().screen = nullptr;
  RaiseAdEvent(ad, "closed", [](FullScreenAd& target) { target.OnAdFullScreenContentClosed.Raise(); });
}

}  // namespace ads_sdk
