/*
 * Feeds one worker thread from a queue guarded by a mutex; Push starts the thread when needed, and
 * the destructor raises the stop flag and joins.
 */
#include "platform/engine/core/work_queue.h"

namespace engine {

WorkQueue::~WorkQueue() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  if (thread.joinable()) thread.join();
}

void WorkQueue::Push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
    if (!thread.joinable()) thread = std::thread([this] { Work(); });
  }
  wake.notify_one();
}

void WorkQueue::Work() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      // Stopping alone does not end the loop: jobs still queued run first.
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    job();
  }
}

}  // namespace engine
