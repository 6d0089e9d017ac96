#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

/// One worker thread that runs jobs one after another, in the order given, for work that
/// would cost a frame (decoding a picture). Giving a job costs a lock and a wake-up: no
/// thread is made or joined per job, so neither shows in the frame that gives the job or
/// the one that takes its result. The thread starts with the first job. A job must not
/// touch anything of the main thread's; what it returns reaches the caller through the
/// future. Jobs are given from one thread at a time.
class WorkQueue {
 public:
  WorkQueue() = default;
  /// Runs every job given so far to its end, then joins the thread.
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  /// The job and what it holds are let go on the worker once it ran (a megabyte freed on
  /// the main thread costs it a fraction of a millisecond); only its result comes back.
  template <typename Job>
  std::future<std::invoke_result_t<Job&>> Run(Job job) {
    using Result = std::invoke_result_t<Job&>;
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    Push([promise, held = std::make_shared<Job>(std::move(job))]() mutable {
      try {
        if constexpr (std::is_void_v<Result>) {
          (*held)();
          promise->set_value();
        } else {
          promise->set_value((*held)());
        }
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
      held.reset();
    });
    return result;
  }

 private:
  void Push(std::function<void()> job);
  void Work();

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  std::thread thread;
};

}  // namespace engine
