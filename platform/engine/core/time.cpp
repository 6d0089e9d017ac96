#include "platform/engine/core/time.h"

namespace engine {

void Time::BeginFrame(double realDelta) {
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  deltaTime_ = realDelta * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::Reset() {
  time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  fixedTime_ = fixedAccumulator_ = 0;
  inFixedStep_ = false;
}

}  // namespace engine
