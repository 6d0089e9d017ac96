#pragma once

#include <cstdint>

namespace engine {

/// The frame clock. Game time is scaled by TimeScale; real time is not. In a
/// headless run both advance by the simulated frame length, never by the wall clock.
class Time {
 public:
  static double TimeSinceStart() { return time_; }
  static float DeltaTime() { return static_cast<float>(deltaTime_); }
  static double UnscaledTime() { return unscaledTime_; }
  static float UnscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static int64_t FrameCount() { return frameCount_; }
  static float FixedDeltaTime() { return static_cast<float>(fixedDeltaTime_); }
  static double FixedTime() { return fixedTime_; }
  static bool InFixedStep() { return inFixedStep_; }

  /// Advances to the next frame by `realDelta` seconds of real time. The main loop calls this.
  static void BeginFrame(double realDelta);
  /// Runs `step` once per fixed physics step due this frame (accumulated from game time).
  template <typename F>
  static void RunFixedSteps(F&& step) {
    fixedAccumulator_ += deltaTime_;
    // A small tolerance keeps 0.02 s steps exact on a 1/60 s clock despite rounding.
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_) {
      fixedAccumulator_ -= fixedDeltaTime_;
      fixedTime_ += fixedDeltaTime_;
      inFixedStep_ = true;
      step();
      inFixedStep_ = false;
    }
  }
  static void Reset();

 private:
  static inline double time_ = 0;
  static inline double deltaTime_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline float timeScale_ = 1;
  static inline int64_t frameCount_ = 0;
  static inline double fixedDeltaTime_ = 0.02;
  static inline double fixedTime_ = 0;
  static inline double fixedAccumulator_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
