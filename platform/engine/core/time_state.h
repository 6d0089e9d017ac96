#pragma once

// The frame clock's state, held by the engine context. Engine-internal.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;
  double deltaTime = 0;
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

}  // namespace engine
