#pragma once

#include <memory>
#include <vector>

#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"

namespace engine {
class Sprite;
}

namespace ads_sdk {

/// A banner's strip on screen, "sdkBanner": the creative's picture and label on a
/// coloured band at the top or bottom of the window, above the game. A tap raises
/// "clicked" and opens nothing.
class BannerScreen : public engine::Component {
 public:
  static BannerScreen* Open(std::shared_ptr<BannerView> banner, const Creative& creative, AdSize size,
                            AdPosition position, float widthPixels, float heightPixels);

  /// Null once the banner view is gone.
  std::shared_ptr<BannerView> Banner() const { return banner.lock(); }

 private:
  std::weak_ptr<BannerView> banner;
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  engine::Subscription click;
};

}  // namespace ads_sdk
