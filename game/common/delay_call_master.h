#pragma once

#include <functional>

#include "platform/engine/core/routine.h"

namespace JVT::Common {

/// Builds waiting routines; start them on a component of your own with StartRoutine, and
/// they stop with it. Every action may be null: it is skipped and the routine runs on.
/// Real time (isUsingUnscaleTime) runs on while the game's time scale is 0.
class DelayCallMaster {
 public:
  /// Calls OnComplete once, time seconds from the start.
  static engine::Routine WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime);
  /// Calls action(0) at once, then action(1), action(2)... timeRate seconds apart, without end.
  static engine::Routine RepeatCall(float timeRate, std::function<void(int)> action, bool isUsingUnscaleTime);
  /// Calls action at once and then every timeRate seconds, without end.
  static engine::Routine RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime);
  /// Calls action(0) ... action(callTimes - 1) timeRate seconds apart and ends one timeRate
  /// after the last call; no call at all when callTimes <= 0.
  static engine::Routine RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                    bool isUsingUnscaleTime);
  /// Calls action at the end of the current frame, after it has been drawn.
  static engine::Routine WaitForEndOfFrame(std::function<void()> action);
  /// Calls action frame frames later; at once when frame <= 0.
  static engine::Routine WaitForFrame(std::function<void()> action, int frame);
};

}  // namespace JVT::Common
