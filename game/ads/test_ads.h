#pragma once

#include "platform/engine/core/component.h"

namespace JVT::Ads {

/// A developer's check of the older rewarded-ad prompt: the key A opens it.
class TestAds : public engine::Component {
 public:
  void OnUpdate() override;
};

}  // namespace JVT::Ads
