/*
 * Decodes image files on worker threads: Read queues a job and returns its future, and Work takes
 * jobs in order, decodes them unlocked and fulfils the promise. The mutex guards the queue, the
 * counters and the stop flag.
 */
#include "platform/engine/render/picture_reader.h"

#include <algorithm>
#include <utility>

#include "platform/engine/render/backend/image_codec.h"

namespace engine {

PictureReader::PictureReader(size_t budgetBytes) : budget(budgetBytes) {}

PictureReader::~PictureReader() {
  std::deque<Job> givenUp;
  {
    std::lock_guard lock(mutex);
    stopping = true;
    // Emptied under the lock, so no worker can take these jobs too. Their futures get a reason
    // instead of a broken promise, while decodes under way finish before the join.
    givenUp.swap(jobs);
  }
  wake.notify_all();
  for (Job& job : givenUp) job.promise.set_value({std::nullopt, "reading stopped as the renderer closed"});
  for (std::thread& worker : workers) worker.join();
}

size_t PictureReader::DecodedBytes(int width, int height) {
  return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
}

std::future<PictureReader::Result> PictureReader::Read(const std::filesystem::path& file, size_t bytes) {
  Job job{file, bytes, {}};
  std::future<Result> result = job.promise.get_future();
  {
    std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
    // Threads come as files wait with none free, up to one a core; the budget, not their
    // number, decides how many files are read at once.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // A worker waiting for budget also counts as idle, so a full budget starts no further threads.
    if (idle == 0 && workers.size() < cores) workers.emplace_back(&PictureReader::Work, this);
  }
  wake.notify_all();
  return result;
}

// Call with the mutex held. A file larger than the budget is let through alone, or it would wait
// for ever; smaller ones behind it do not overtake.
bool PictureReader::HeadFits() const {
  return !jobs.empty() && (decoding == 0 || decoding + jobs.front().bytes <= budget);
}

void PictureReader::Work() {
  std::unique_lock lock(mutex);
  while (true) {
    ++idle;
    wake.wait(lock, [this] { return stopping || HeadFits(); });
    --idle;
    if (stopping) return;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    decoding += job.bytes;
    lock.unlock();
    Result result;
    result.pixels = ImageCodec::Decode(job.file, result.why);
    job.promise.set_value(std::move(result));
    lock.lock();
    decoding -= job.bytes;
    wake.notify_all();
  }
}

}  // namespace engine
