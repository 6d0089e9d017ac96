#pragma once

#include "platform/engine/core/component.h"

namespace JVT::Ads {

/// Sets the ads facade up from the start-up scene: its own object is kept across scene
/// loads and becomes the parent of the facade's host object.
class Bootstrap : public engine::Component {
 public:
  void OnCreate() override;
};

}  // namespace JVT::Ads
