#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace JVT::Ads::CrossPromo {

/// One banner of the in-house network's first ad; a tap opens its link and reports a click
/// to the ad server. It keeps the picture it was given until an ad is ready.
class NativeCrossPromo : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> btn;
  /// Empty until an ad is ready: a tap then does nothing.
  std::string url;

  void InitNativeAds();
  void OnClickIcon();
  void OnEnable() override;
  void OnStart() override;
};

}  // namespace JVT::Ads::CrossPromo
