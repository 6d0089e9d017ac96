#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/web/web_transfer.h"

namespace engine {

/// Where the main thread and the web worker meet. The main thread posts transfers and
/// cancellations and reads progress and outcomes; the worker takes the work and reports
/// back. Neither side ever holds the other's memory: a transfer is known by its id only,
/// and the worker's report on a transfer cancelled meanwhile finds no slot and is dropped.
class WebTransferBoard {
 public:
  struct Work {
    std::vector<std::pair<uint64_t, WebTransferSpec>> started;
    std::vector<uint64_t> cancelled;
    bool stopping = false;
  };
  struct Status {
    bool finished = false;
    float progress = 0;
  };

  /// Called, outside the lock, when work is posted and none was waiting: the worker's wake-up
  /// (it takes all that waits at once).
  void SetWake(std::function<void()> wake);

  // Main thread.
  void Post(uint64_t id, WebTransferSpec spec);
  /// Forgets the transfer; the worker drops it when it next takes its work.
  void Cancel(uint64_t id);
  /// The transfer's state as the main thread may see it: in lockstep a finished transfer
  /// reads finished only once published. Empty for an id the board does not know.
  std::optional<Status> StatusOf(uint64_t id, bool lockstep) const;
  /// The outcome of a finished transfer, which the board then forgets.
  WebTransferOutcome Take(uint64_t id);
  /// Makes every finished outcome visible in lockstep.
  void Publish();
  std::size_t InFlight() const;
  /// Counts the worker's reports, so a waiter can tell that something happened.
  uint64_t Changes() const;
  /// Blocks until Changes() moves past seen or deadline passes.
  void WaitForChange(uint64_t seen, std::chrono::steady_clock::time_point deadline) const;
  /// Asks the worker to stop, and ends every transfer it held as cancelled.
  void Stop();
  /// Ends every transfer still in flight as cancelled (after the worker has gone).
  void CancelAll();

  // Worker thread.
  /// The work posted since the last call.
  Work TakeWork();
  /// Progress of running transfers, by id, from 0 to 1.
  void ReportProgress(const std::vector<std::pair<uint64_t, float>>& progress);
  void ReportFinished(uint64_t id, WebTransferOutcome outcome);
  /// The worker let go of a transfer (finished or cancelled).
  void Retire();

 private:
  struct Slot {
    Status status;
    bool published = false;
    WebTransferOutcome outcome;
  };

  void Changed();
  bool NothingToTake() const;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::function<void()> wake;
  std::unordered_map<uint64_t, Slot> slots;
  Work work;
  std::size_t inFlight = 0;
  uint64_t changes = 0;
};

}  // namespace engine
