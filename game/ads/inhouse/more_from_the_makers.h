#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/template.h"

namespace engine {
class SceneObject;
}

namespace JVT::Ads::CrossPromo {

/// Puts the cross-promotion into the parents' area's "More from the makers" the first time
/// the area opens while the in-house network is on, so the maker's other games are offered
/// to a grown-up and never where a child plays. With the network off, as shipped, the area
/// keeps its note and nothing asks the inventory for ads. Kept for the run.
class MoreFromTheMakers : public engine::Component {
 public:
  /// Builds the rows under the area's container.
  engine::Template rows;

  void OnCreate() override;

 private:
  void Fill(engine::SceneObject* container);
};

}  // namespace JVT::Ads::CrossPromo
