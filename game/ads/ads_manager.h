#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace JVT::Ads {

class AdsAdmob;
class ZupAdsManager;

/// The one way screens ask for ads. Its host object "AdsManager" lives through every
/// scene load and carries the two sources, AdMob and the in-house network; the facade
/// picks which one shows each full-screen ad, keeps the pause between interstitials and
/// counts the ads shown. Completions run on the main loop, and a null one is skipped;
/// while no source has an ad, every show completes at once with its negative answer.
/// Main loop only.
class AdsManager : public engine::Component {
 public:
  /// Raised on the main loop each time a rewarded ad becomes available.
  engine::Event<> OnRewardAvailable;

  /// Seconds of paused interstitials after an interstitial and after a rewarded video,
  /// copied from the AdMob settings; 0 without them.
  float inter_interval = 0;
  float rv_interval = 0;
  /// No interstitial is offered until the game clock passes this.
  double nextTimeInter = 0;

  /// The facade, made with its host object on first use.
  static AdsManager* Instance();

  AdsAdmob* AdmobControl() const;
  ZupAdsManager* ZupAdsControl() const;

  /// Moves the host object under parent.
  void Preload(engine::SceneObject* parent);

  /// Asking may start a request of the AdMob source when it holds no ad.
  bool HasInters();
  bool HasRewardVideo();
  bool HasRewardInter();

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  /// In pixels; 0 without a banner.
  float GetBannerHeight() const;

  /// onShowAdFinished(true) once a shown ad is closed, (false) when none could be shown.
  void ShowInterstitial(std::function<void(bool)> onShowAdFinished);
  /// onSuccess only when the reward was earned, just before onClosed; onClosed also when
  /// nothing could be shown.
  void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);

  /// A debug line "<color=green>Ads log [title]:</color> msg", only when enableLog.
  static void Log(std::string_view title, std::string_view msg, bool enableLog);
  /// An error line "<color=red>Ads log [title]:</color> msg", always.
  static void LogError(std::string_view title, std::string_view msg);

 private:
  void Setup();
  void RewardAdLoaded();
  /// The game clock: time since start, scaled by the time scale.
  static double GameClock();

  template <typename ShowAdmob, typename ShowZup>
  void ShowFullScreen(bool admobReady, float interval, ShowAdmob showAdmob, ShowZup showZup);

  engine::Ref<AdsAdmob> admobControl;
  engine::Ref<ZupAdsManager> zupAdsControl;
  engine::Subscription rewardLoaded;

  static inline engine::Ref<AdsManager> _instance;
};

}  // namespace JVT::Ads
