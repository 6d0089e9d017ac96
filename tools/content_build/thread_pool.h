#pragma once

#include <functional>
#include <vector>

namespace content_build {

/// A fixed set of worker threads that run a batch of independent tasks to the end.
class ThreadPool {
 public:
  explicit ThreadPool(int threads);
  /// Runs every task, `threads` at a time, and returns when all have finished.
  void Run(const std::vector<std::function<void()>>& tasks) const;

 private:
  int threads;
};

}  // namespace content_build
