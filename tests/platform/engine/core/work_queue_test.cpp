/*
 * Checks that a work queue runs its jobs one after another on a single thread of its own. Run
 * returns a future that carries a job's result, or the exception it threw, back to the caller. The
 * tests wait on those futures, and one lets the queue go with jobs possibly still waiting.
 */
#include "platform/engine/core/work_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(WorkQueue, RunsJobsInOrderOffTheCallersThread) {
  WorkQueue queue;
  std::vector<int> order;  // written by the worker only, read once every job is done
  std::vector<std::future<std::thread::id>> ran;
  for (int i = 0; i < 5; ++i) {
    ran.push_back(queue.Run([&order, i] {
      order.push_back(i);
      return std::this_thread::get_id();
    }));
  }
  // A move-only job and its move-only result; what the job holds goes on the worker.
  struct Held {
    std::thread::id* freedOn;
    ~Held() { *freedOn = std::this_thread::get_id(); }
  };
  std::thread::id freedOn;
  std::future<std::unique_ptr<std::string>> moved =
      queue.Run([held = std::make_unique<Held>(&freedOn),
                 text = std::make_unique<std::string>("picture")]() mutable { return std::move(text); });
  EXPECT_EQ(*moved.get(), "picture");
  // A future can be ready before its job's captures are freed. Waiting for one more job makes sure
  // the worker has finished with the earlier one, so freedOn is set when it is read.
  queue.Run([] {}).get();
  const std::thread::id worker = ran.front().get();
  EXPECT_EQ(freedOn, worker);
  EXPECT_NE(worker, std::this_thread::get_id());
  for (size_t i = 1; i < ran.size(); ++i) EXPECT_EQ(ran[i].get(), worker) << "one thread runs them all";
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WorkQueue, AJobsExceptionReachesItsFuture) {
  WorkQueue queue;
  std::future<int> failed = queue.Run([]() -> int { throw std::runtime_error("bad picture"); });
  EXPECT_THROW(failed.get(), std::runtime_error);
  EXPECT_EQ(queue.Run([] { return 7; }).get(), 7) << "the worker goes on";
}

TEST(WorkQueue, GoingAwayRunsEveryJobGiven) {
  std::vector<std::future<int>> results;
  {
    WorkQueue queue;
    for (int i = 0; i < 20; ++i) results.push_back(queue.Run([i] { return i * i; }));
  }
  for (int i = 0; i < 20; ++i) {
    // A zero wait asks without blocking: the queue is already gone, so each result must be there
    // by now.
    ASSERT_EQ(results[i].wait_for(std::chrono::seconds(0)), std::future_status::ready) << i;
    EXPECT_EQ(results[i].get(), i * i);
  }
}

}  // namespace
}  // namespace engine
