#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Image;
}

/// Sits on the rewarded-interstitial prompt and holds the picture of the next level's
/// creature shown there.
class UnlockLevelInterRewardController : public engine::Component {
 public:
  engine::Ref<engine::Image> nextCreatureImage;
};
