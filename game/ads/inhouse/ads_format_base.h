#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/tween/tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace JVT::Ads {
class AdAsset;
}

namespace JVT::Ads::Format {

/// What the in-house full-screen screens share: the advertised app's icon and name, the
/// store link, showing and click reports, and pausing the game while the screen is up.
class AdsFormatBase : public engine::Component {
 public:
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Text> nameText;
  /// The time scale PauseGame found.
  float currentTimeScale = 1;
  /// Opened on a tap.
  std::string urlGame;

  /// Analytics, then "ad-impression" and "ad-count" to the ad server.
  void TrackingShowAds(bool isInterAds, std::string_view showPos);
  /// Analytics, one more "click_zup_ads_count", then "ad-click" to the ad server.
  void TrackingClickAds(bool isInterAds);
  /// Opens urlGame (nothing while it is empty).
  virtual void Callback_OpenStore();
  /// Time scale 0 and every playing sound paused.
  void PauseGame();
  /// The time scale PauseGame found, and the sounds it paused playing again.
  void ResumeGame();
  static tween::Tween TweenChangeAlphaImage(engine::Image* image, float start, float to, float duration,
                                            bool isUsingUnscaleTime);

 protected:
  /// The icon, the name and the link of asset.
  void ShowAsset(const AdAsset& asset);

 private:
  bool paused = false;
};

}  // namespace JVT::Ads::Format
