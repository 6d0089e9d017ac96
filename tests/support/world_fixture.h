#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/core/input.h"
#include "platform/engine/core/world.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {

/// A fresh engine for each test, on a simulated 60 Hz clock. The context is the base's
/// field, so it outlives the fields of the test's own fixture and goes last.
class WorldTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  std::optional<EngineContext> engine{std::in_place};

  /// Lets this engine go and makes another, for a table of cases that each need their own.
  void RestartEngine() {
    engine.reset();
    engine.emplace();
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
