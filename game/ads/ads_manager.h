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

/// The one way screens ask for ads. Its host object "AdsManager" lives through every
/// scene load. Completions run on the main loop, and a null one is skipped. No ad source
/// is attached yet: nothing is ever available, and every show completes at once with
/// its negative answer. Main loop only.
class AdsManager : public engine::Component {
 public:
  /// Raised each time a rewarded ad becomes available.
  engine::Event<> OnRewardAvailable;

  /// The facade, made with its host object on first use.
  static AdsManager* Instance();

  /// Moves the host object under parent.
  void Preload(engine::SceneObject* parent);

  bool HasInters() const;
  bool HasRewardVideo() const;
  bool HasRewardInter() const;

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

  static inline engine::Ref<AdsManager> _instance;
};

}  // namespace JVT::Ads
