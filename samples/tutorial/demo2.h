#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace JVT::Tutorial {

/// Demo: a tap hint that follows a button sliding to and fro between two places (2 s each
/// way); pressing the button ends the tutorial.
class Demo2 : public engine::Component {
 public:
  engine::Ref<engine::Button> btn;
  /// The two places the button slides between.
  std::vector<engine::Ref<engine::SceneObject>> pos;

  void OnStart() override;
};

}  // namespace JVT::Tutorial
