#pragma once

#include "platform/tween/tween_manager.h"

namespace tween {

/// A simulated 60 Hz clock: frame times are the float the engine hands over.
struct TestClock {
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TestClock(TweenManager& manager) : manager(manager) {}

  /// Steps n frames at the given time scale (real time always runs at 1).
  void Frames(int n, float timeScale = 1.0f) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      manager.Update(kFrame * timeScale, kFrame);
    }
  }

  TweenManager& manager;
  int frame = 0;
};

}  // namespace tween
