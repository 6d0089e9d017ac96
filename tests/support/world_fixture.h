#pragma once

#include <gtest/gtest.h>

#include "platform/engine/core/input.h"
#include "platform/engine/core/world.h"

namespace engine {

/// A fresh world on a simulated 60 Hz clock for each test.
class WorldTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    World::Reset();
    Input::Reset();
  }
  void TearDown() override {
    World::Reset();
    Input::Reset();
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame();
      World::Frame(kFrame);
    }
  }
  /// Steps whole frames until at least `seconds` of real time have passed.
  static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace engine
