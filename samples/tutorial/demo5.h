#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace JVT::Tutorial {

/// Demo of the spin arrow: it follows the thing to spin; btn switches between the upright and
/// the flat arrow, btn1 ends the tutorial.
class Demo5 : public engine::Component {
 public:
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Button> btn1;
  engine::Ref<engine::SceneObject> itemToSpin;
  bool isSpinFlat = false;

  void OnStart() override;

 private:
  void Change();
};

}  // namespace JVT::Tutorial
