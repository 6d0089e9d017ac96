#include "game/common/timer.h"

namespace JVT::Common {
namespace {

engine::WaitAwaitable OneSecond(bool realTime) {
  return realTime ? engine::Wait::RealSeconds(1) : engine::Wait::Seconds(1);
}

}  // namespace

Timer::Timer(engine::Component* host) : host(host) {}

// The count routine reads this timer: it must not outlive it.
Timer::~Timer() {
  if (engine::Component* component = host.Get()) component->StopRoutine(_corou);
}

void Timer::Start(int _time, bool isUsingUnScaleTime) {
  Stop(false);
  engine::Component* component = host.Get();
  if (!component) return;
  const uint64_t id = countId;
  engine::RoutineHandle handle = component->StartRoutine(Count(_time, isUsingUnScaleTime));
  // A count that ends at once may restart the timer from OnDone: keep the newer handle.
  if (id == countId) _corou = handle;
}

void Timer::Stop(bool callDone) {
  ++countId;
  isRunning = false;
  currentTime = 0;
  if (engine::Component* component = host.Get()) component->StopRoutine(_corou);
  _corou = {};
  if (callDone && OnDone) OnDone();
}

// A listener may stop or restart the timer; the routine then runs on until its next wait,
// so it checks after every call whether the count is still its own.
engine::Routine Timer::Count(int seconds, bool realTime) {
  const uint64_t id = countId;
  pauseClock = false;
  isRunning = true;
  if (OnStart) OnStart();
  if (id != countId) co_return;
  currentTime = seconds;
  if (OnTimeChange) OnTimeChange(currentTime);
  if (id != countId) co_return;
  while (currentTime > 0) {
    co_await OneSecond(realTime);
    if (pauseClock) {
      co_await engine::Wait::Until([this] { return !pauseClock; });
      co_await OneSecond(realTime);
    }
    --currentTime;
    if (OnTimeChange) OnTimeChange(currentTime);
    if (id != countId) co_return;
  }
  isRunning = false;
  if (OnDone) OnDone();
}

}  // namespace JVT::Common
