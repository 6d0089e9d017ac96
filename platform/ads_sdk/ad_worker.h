#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace ads_sdk {

/// The SDK's own thread: it runs tasks when they fall due, in the order they were posted
/// among tasks due at the same time. On the steady clock it keeps time by itself; on the
/// stepped clock time moves only through AdvanceTo, which returns once everything due has
/// run, so a headless run delivers the same events in the same frames every time.
class AdWorker {
 public:
  AdWorker() = default;
  ~AdWorker() { Stop(); }
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  void Start(bool stepped);
  /// Joins the thread; tasks not yet run are dropped.
  void Stop();
  bool IsRunning() const;

  /// Seconds on the worker's clock.
  double Now() const;
  /// Runs task on the worker `delay` seconds from Now(). Any thread.
  void Post(double delay, std::function<void()> task);
  /// Stepped clock only: moves time to `time` and waits until every task due by then has
  /// run, those posted meanwhile included. Not from the worker itself.
  void AdvanceTo(double time);

 private:
  using Key = std::pair<double, uint64_t>;
  using SteadyClock = std::chrono::steady_clock;

  void Run();
  double NowLocked() const;

  mutable std::mutex lock;
  std::condition_variable wake;
  std::condition_variable advanced;
  std::map<Key, std::function<void()>> tasks;
  std::thread thread;
  uint64_t posted = 0;
  bool running = false;
  bool stopping = false;
  bool stepped = false;
  double steppedNow = 0;
  std::optional<double> target;
  SteadyClock::time_point started;
};

}  // namespace ads_sdk
