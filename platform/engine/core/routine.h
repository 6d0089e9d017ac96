#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// A routine: a C++20 coroutine that runs on a component's scheduler and waits for
/// time, frames or conditions with `co_await`. Write one as a function returning
/// Routine and start it with Component::StartRoutine. A routine may `co_await`
/// another Routine to run it to its end before going on.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// What a routine waits for. Every wait but EndOfFrame is first checked in the frame
/// after the one in which the routine began waiting.
struct WaitCondition {
  enum class Kind { None, GameSeconds, RealSeconds, Frames, Until, EndOfFrame, Child };
  Kind kind = Kind::None;
  double until = 0;   // the time to reach, for the two kinds of seconds
  int64_t frame = 0;  // the frame to reach, for Frames
  std::function<bool()> predicate;
};

namespace detail {
/// Stores a wait on the routine that is running now; used by the awaitables below.
void SetCurrentWait(WaitCondition wait);
void PushChild(std::coroutine_handle<> child);
}  // namespace detail

struct WaitAwaitable {
  WaitCondition wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) { detail::SetCurrentWait(std::move(wait)); }
  void await_resume() const noexcept {}
};

/// The things a routine can wait for.
class Wait {
 public:
  /// Seconds of game time (frozen while the time scale is 0).
  static WaitAwaitable Seconds(double seconds);
  /// Seconds of real time (running on while the time scale is 0).
  static WaitAwaitable RealSeconds(double seconds);
  static WaitAwaitable NextFrame() { return Frames(1); }
  static WaitAwaitable Frames(int64_t count);
  /// Until the predicate holds; it is checked once per frame.
  static WaitAwaitable Until(std::function<bool()> predicate);
  /// Until the end of this frame, after drawing.
  static WaitAwaitable EndOfFrame();
};

/// Names a started routine so that it can be stopped. Zero names none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
