#pragma once

#include "platform/tween/tween_manager.h"

namespace tween {

/// A simulated 60 Hz clock; by default frame times are the float the engine hands over.
struct TestClock {
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TestClock(TweenManager& manager, double frameTime = kFrame)
      : manager(manager), frameTime(frameTime) {}

  /// Steps n frames at the given time scale (real time always runs at 1).
  void Frames(int n, double timeScale = 1.0) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      manager.Update(frameTime * timeScale, frameTime);
    }
  }

  TweenManager& manager;
  double frameTime;
  int frame = 0;
};

}  // namespace tween
