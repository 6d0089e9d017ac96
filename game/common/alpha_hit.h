#pragma once

#include "platform/engine/core/component.h"

namespace JVT::Common {

/// Lets touches through the nearly transparent pixels of the image on its object.
class AlphaHit : public engine::Cloneable<AlphaHit> {
 public:
  static constexpr float kAlphaThreshold = 0.1f;

  void OnCreate() override;
};

}  // namespace JVT::Common
