/*
 * Coroutines that wrap a callback in a wait: once after a delay, repeatedly, at the end of a frame
 * or some frames later. Each timed one picks scaled or real time through WaitSeconds. None runs
 * until it is started on a component.
 */
#include "game/common/delay_call_master.h"

namespace JVT::Common {
namespace {

engine::WaitAwaitable WaitSeconds(float seconds, bool realTime) {
  return realTime ? engine::Wait::RealSeconds(seconds) : engine::Wait::Seconds(seconds);
}

}  // namespace

// Routine parameters are taken by value: the coroutine frame keeps its own copies.
engine::Routine DelayCallMaster::WaitAndDoIE(float time, std::function<void()> OnComplete,
                                             bool isUsingUnscaleTime) {
  co_await WaitSeconds(time, isUsingUnscaleTime);
  if (OnComplete) OnComplete();
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void(int)> action,
                                            bool isUsingUnscaleTime) {
  for (int index = 0;; ++index) {
    // The null check sits inside the loop, so index and timing advance even without an action.
    if (action) action(index);
    co_await WaitSeconds(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void()> action,
                                            bool isUsingUnscaleTime) {
  for (;;) {
    if (action) action();
    co_await WaitSeconds(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                            bool isUsingUnscaleTime) {
  for (int index = 0; index < callTimes; ++index) {
    if (action) action(index);
    // The wait also follows the last call: 3 calls 0.5 s apart end the routine at 1.5 s, not at 1
    // s.
    co_await WaitSeconds(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::WaitForEndOfFrame(std::function<void()> action) {
  co_await engine::Wait::EndOfFrame();
  if (action) action();
}

engine::Routine DelayCallMaster::WaitForFrame(std::function<void()> action, int frame) {
  if (frame > 0) co_await engine::Wait::Frames(frame);
  if (action) action();
}

}  // namespace JVT::Common
