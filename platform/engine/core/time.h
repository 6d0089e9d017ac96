#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// The frame clock. Game time is scaled by TimeScale; real time is not. In a
/// headless run both advance by the simulated frame length, never by the wall clock.
class Time {
 public:
  static double TimeSinceStart();
  static float DeltaTime();
  static double UnscaledTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
  static float FixedDeltaTime();
  static double FixedTime();
  static bool InFixedStep();

  /// Advances to the next frame by `realDelta` seconds of real time. The main loop calls this.
  static void BeginFrame(double realDelta);
  /// Runs `step` once per fixed physics step due this frame (accumulated from game time).
  static void RunFixedSteps(const std::function<void()>& step);
};

}  // namespace engine
