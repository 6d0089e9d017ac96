#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace JVT::Tutorial {

/// Demo: a holding hand that drags from one object to another, again and again; the button
/// ends the tutorial.
class Demo3 : public engine::Component {
 public:
  engine::Ref<engine::Button> btn;
  /// Where the drag starts and where it ends.
  std::vector<engine::Ref<engine::SceneObject>> pos;

  void OnStart() override;
};

}  // namespace JVT::Tutorial
