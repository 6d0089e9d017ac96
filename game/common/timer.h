#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace JVT::Common {

/// A whole-second count-down run on a host component's routines: OnTimeChange hears the
/// start value, then every tick down to 0, then OnDone. While pauseClock is set ticks are
/// withheld; once it is lifted a full second passes before the next one.
class Timer {
 public:
  explicit Timer(engine::Component* host);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::function<void()> OnStart;
  std::function<void(int)> OnTimeChange;
  std::function<void()> OnDone;
  bool pauseClock = false;

  /// Counts down from _time seconds, of real time with isUsingUnScaleTime (they run on at
  /// time scale 0), of game time otherwise. A running count restarts without OnDone.
  void Start(int _time, bool isUsingUnScaleTime);
  /// Ends the count; OnDone is raised only with callDone, even when nothing was counting.
  void Stop(bool callDone);

  /// From Start until the count ends or is stopped. A count whose host is destroyed ends
  /// silently and stays running.
  bool IsRunning() const { return isRunning; }
  int CurrentTime() const { return currentTime; }

 private:
  engine::Routine Count(int seconds, bool realTime);

  engine::Ref<engine::Component> host;
  engine::RoutineHandle _corou;
  int currentTime = 0;
  bool isRunning = false;
  uint64_t countId = 0;  // changes at every Stop, so a count can tell it was replaced
};

}  // namespace JVT::Common
