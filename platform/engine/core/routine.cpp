/*
 * Builds the wait conditions that routines suspend on and hands awaited child routines to the
 * scheduler. Deadlines are absolute and fixed when the Wait call is made, not when it is awaited.
 */
#include "platform/engine/core/routine.h"

#include "platform/engine/core/time.h"

namespace engine {

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<>) {
  // Ownership must leave this Routine first, or its destructor would also destroy the frame.
  // Returning the handle starts the child at once.
  Handle child = Release();
  detail::PushChild(child);
  return child;
}

WaitAwaitable Wait::Seconds(double seconds) {
  return {WaitCondition{WaitCondition::Kind::GameSeconds, Time::TimeSinceStart() + seconds, 0, {}}};
}

WaitAwaitable Wait::RealSeconds(double seconds) {
  return {WaitCondition{WaitCondition::Kind::RealSeconds, Time::UnscaledTime() + seconds, 0, {}}};
}

WaitAwaitable Wait::Frames(int64_t count) {
  // Called in frame 10 with a count of 1, this waits for frame 11.
  return {WaitCondition{WaitCondition::Kind::Frames, 0, Time::FrameCount() + count, {}}};
}

WaitAwaitable Wait::Until(std::function<bool()> predicate) {
  return {WaitCondition{WaitCondition::Kind::Until, 0, 0, std::move(predicate)}};
}

WaitAwaitable Wait::EndOfFrame() {
  return {WaitCondition{WaitCondition::Kind::EndOfFrame, 0, 0, {}}};
}

}  // namespace engine
