#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/ads/inhouse/ads_format_base.h"
#include "game/common/keep_ratio.h"
#include "game/common/timer.h"
#include "platform/engine/core/math.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace JVT::Ads::Format {

/// The in-house interstitial: the advertised app's banner picture, icon and name, with a
/// close button that works only after closeTime real seconds. A tap on the picture or the
/// install button opens the store page without closing the ad. The game is paused while it
/// is up.
class InterstitialsAdsFormat : public AdsFormatBase {
 public:
  static constexpr std::string_view PortraitScreen = "Interstitials ads portrait";
  static constexpr std::string_view LandscapeScreen = "Interstitials ads landscape";
  static constexpr int closeTime = 5;

  std::function<void()> onInterSuccess;
  /// The banner picture; its object also carries an Image and a Button.
  engine::Ref<Common::KeepRatio> bannerImage;
  engine::Ref<engine::Button> downloadBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> closeText;
  engine::Ref<engine::Text> closeTimeText;
  engine::Ref<engine::SceneObject> checkMarkCloseObj;
  /// The close label's colour while closing is not allowed yet.
  engine::Color closeTextColor{1, 1, 1, 0.5f};
  bool isInit = false;
  bool isCloseable = false;
  std::unique_ptr<Common::Timer> closeAdsTimer;

  /// onComplete runs when the user closes the ad.
  void Show(const AdAsset& asset, std::function<void()> onComplete);
  void Callback_OpenStore() override;
  void Callback_CloseAds();

 private:
  void Init();
  void TimerStarted();
  void Tick(int time);
  void TimerDone();
};

}  // namespace JVT::Ads::Format
