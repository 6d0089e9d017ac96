#pragma once

#include <functional>

#include "platform/engine/core/component.h"

namespace JVT::Common {

/// A host for routines that also runs a test's step in every frame's update, before
/// routines resume, and another after them.
class FrameScript : public engine::Component {
 public:
  std::function<void()> step;
  std::function<void()> lateStep;
  void OnUpdate() override {
    if (step) step();
  }
  void OnLateUpdate() override {
    if (lateStep) lateStep();
  }
};

}  // namespace JVT::Common
