#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace JVT::Ads::CrossPromo {

/// One icon of the in-house ads' row: a tap opens its link.
class ItemIconCrossPromo : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> btn;
  /// Empty until given: a tap then does nothing.
  std::string url;

  void InitializeItem(engine::Sprite* icon_, std::string url_);
  void OnClickIcon();
  void OnEnable() override;
  void OnStart() override;
};

}  // namespace JVT::Ads::CrossPromo
