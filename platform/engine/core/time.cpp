/*
 * Keeps the frame clock in the current engine context. BeginFrame has to come before
 * RunFixedSteps, which spends the game time it has just set; a new time scale counts from the next
 * BeginFrame.
 */
#include "platform/engine/core/time.h"

#include "platform/engine/core/time_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

TimeState& State() {
  return *EngineContext::Current().time;
}

}  // namespace

double Time::TimeSinceStart() {
  return State().time;
}
float Time::DeltaTime() {
  return static_cast<float>(State().deltaTime);
}
double Time::UnscaledTime() {
  return State().unscaledTime;
}
float Time::UnscaledDeltaTime() {
  return static_cast<float>(State().unscaledDeltaTime);
}
float Time::TimeScale() {
  return State().timeScale;
}
void Time::SetTimeScale(float scale) {
  State().timeScale = scale < 0 ? 0 : scale;
}
int64_t Time::FrameCount() {
  return State().frameCount;
}
float Time::FixedDeltaTime() {
  return static_cast<float>(State().fixedDeltaTime);
}
double Time::FixedTime() {
  return State().fixedTime;
}
bool Time::InFixedStep() {
  return State().inFixedStep;
}

void Time::BeginFrame(double realDelta) {
  TimeState& state = State();
  state.unscaledDeltaTime = realDelta;
  state.unscaledTime += realDelta;
  state.deltaTime = realDelta * state.timeScale;
  state.time += state.deltaTime;
  ++state.frameCount;
}

void Time::RunFixedSteps(const std::function<void()>& step) {
  TimeState& state = State();
  // With frames of 1/60 s the first leaves 0.0167, too little for a step; the second makes 0.0333,
  // runs one and keeps 0.0133. Six frames give five steps.
  state.fixedAccumulator += state.deltaTime;
  // A small tolerance keeps 0.02 s steps exact on a 1/60 s clock despite rounding.
  while (state.fixedAccumulator + 1e-9 >= state.fixedDeltaTime) {
    state.fixedAccumulator -= state.fixedDeltaTime;
    // Moved on before the step, so that FixedTime inside it includes that step.
    state.fixedTime += state.fixedDeltaTime;
    state.inFixedStep = true;
    step();
    state.inFixedStep = false;
  }
}

}  // namespace engine
