/*
 * Shares a batch between the calling thread and up to threads - 1 helpers, which claim task
 * indices from one atomic counter.
 */
#include "tools/content_build/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace content_build {

ThreadPool::ThreadPool(int threads_) : threads(std::max(1, threads_)) {}

void ThreadPool::Run(const std::vector<std::function<void()>>& tasks) const {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < tasks.size(); i = next++) tasks[i]();
  };
  // Declared after the counter and the lambda, so its destructor joins the helpers before either
  // is gone.
  std::vector<std::jthread> workers;
  int count = std::min<int>(threads, static_cast<int>(tasks.size()));
  for (int t = 1; t < count; ++t) workers.emplace_back(work);
  work();
}

}  // namespace content_build
