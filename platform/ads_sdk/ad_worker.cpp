/*
 * Runs posted tasks on one thread, from a map sorted by due time and then by posting number. Run
 * looks at the earliest task again after each one it runs, so tasks posted meanwhile take their
 * place in the order. One mutex guards the state; `wake` rouses the worker, and `advanced`
 * releases a caller waiting in AdvanceTo.
 */
#include "platform/ads_sdk/ad_worker.h"

#include <algorithm>

namespace ads_sdk {
namespace {

// Frame times are sums of 1/60 s: a task due "2 s after frame n" must not slip a frame
// because the sum came out a hair short.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void AdWorker::Start(bool steppedClock) {
  std::lock_guard<std::mutex> guard(lock);
  if (running) return;
  running = true;
  stopping = false;
  stepped = steppedClock;
  steppedNow = 0;
  target.reset();
  started = SteadyClock::now();
  thread = std::thread([this] { Run(); });
}

void AdWorker::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!running) return;
    stopping = true;
  }
  wake.notify_all();
  advanced.notify_all();
  // Joined without the lock, because Run has to take it again to see `stopping` and leave its
  // loop. A task already running finishes first.
  thread.join();
  std::lock_guard<std::mutex> guard(lock);
  tasks.clear();
  target.reset();
  running = false;
  stopping = false;
}

bool AdWorker::IsRunning() const {
  std::lock_guard<std::mutex> guard(lock);
  return running;
}

double AdWorker::Now() const {
  std::lock_guard<std::mutex> guard(lock);
  return NowLocked();
}

double AdWorker::NowLocked() const {
  if (stepped || !running) return steppedNow;
  return std::chrono::duration<double>(SteadyClock::now() - started).count();
}

void AdWorker::Post(double delay, std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard<std::mutex> guard(lock);
    // The rising number keeps keys unique, so two tasks due at the same time both stay in the map.
    tasks.emplace(Key{NowLocked() + std::max(0.0, delay), ++posted}, std::move(task));
  }
  wake.notify_all();
}

void AdWorker::AdvanceTo(double time) {
  std::unique_lock<std::mutex> guard(lock);
  if (!running || !stepped || time < steppedNow) return;
  steppedNow = time;
  target = time;
  wake.notify_all();
  advanced.wait(guard, [this] { return !target || stopping; });
}

void AdWorker::Run() {
  std::unique_lock<std::mutex> guard(lock);
  while (!stopping) {
    // On the stepped clock there is no due time until AdvanceTo sets a target, and the worker
    // sleeps until then.
    std::optional<double> dueBy = stepped ? target : std::optional<double>(NowLocked());
    if (!dueBy) {
      wake.wait(guard);
      continue;
    }
    auto first = tasks.begin();
    if (first != tasks.end() && first->first.first <= *dueBy + kDueTolerance) {
      std::function<void()> task = std::move(first->second);
      tasks.erase(first);
      // Never run a task under the lock: it may post more.
      guard.unlock();
      task();
      guard.lock();
      continue;
    }
    // Nothing due is left, so clearing the target lets AdvanceTo return.
    if (stepped) {
      target.reset();
      advanced.notify_all();
    } else if (first == tasks.end()) {
      wake.wait(guard);
    } else {
      // Sleeps until the earliest task is due; a Post cuts the sleep short, since its task may be
      // due sooner.
      wake.wait_for(guard, std::chrono::duration<double>(first->first.first - *dueBy));
    }
  }
}

}  // namespace ads_sdk
