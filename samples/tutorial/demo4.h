#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
}

namespace JVT::Tutorial {

/// Demo of the focus mask: the Space key frames btn0 at once, the A key reloads the scene;
/// btn0 lets go of itself and closes in on btn1, btn1 lets go.
class Demo4 : public engine::Component {
 public:
  static constexpr const char* SceneName = "Demo 4";

  engine::Ref<engine::Button> btn0;
  engine::Ref<engine::Button> btn1;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace JVT::Tutorial
