#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
}

namespace JVT::Tutorial {

/// Demo: a tap hint over a button that stays put; pressing the button ends the tutorial.
class Demo1 : public engine::Component {
 public:
  engine::Ref<engine::Button> btn;

  void OnStart() override;
};

}  // namespace JVT::Tutorial
