/*
 * Passes transfers between the main thread and the worker under one mutex. Post queues work and
 * opens a slot; the worker empties the queue with TakeWork and reports into the slot, where
 * StatusOf and Take find the result. The in-flight count is kept apart from the slots, because a
 * cancelled transfer loses its slot at once but counts until the worker lets go. Each change a
 * waiter may care about raises a counter and signals the condition variable.
 */
#include "platform/engine/web/web_transfer_board.h"

#include <algorithm>

namespace engine {

void WebTransferBoard::SetWake(std::function<void()> wakeWorker) {
  std::lock_guard lock(mutex);
  wake = std::move(wakeWorker);
}

void WebTransferBoard::Post(uint64_t id, WebTransferSpec spec) {
  std::function<void()> wakeWorker;
  {
    std::lock_guard lock(mutex);
    slots[id] = Slot{};
    // Must be tested before the queue grows. The function is copied here and called after
    // unlocking, so it may use the board itself.
    if (NothingToTake()) wakeWorker = wake;
    work.started.emplace_back(id, std::move(spec));
    ++inFlight;
  }
  if (wakeWorker) wakeWorker();
}

// Work already waiting has woken the worker, which takes all of it at once: thirty requests
// sent in one frame cost one wake-up, not thirty.
bool WebTransferBoard::NothingToTake() const {
  return work.started.empty() && work.cancelled.empty();
}

void WebTransferBoard::Cancel(uint64_t id) {
  std::function<void()> wakeWorker;
  {
    std::lock_guard lock(mutex);
    auto slot = slots.find(id);
    if (slot == slots.end()) return;
    const bool finished = slot->second.status.finished;
    slots.erase(slot);
    // ReportFinished has already lowered the in-flight count for this one.
    if (finished) return;
    // Not yet taken by the worker: it never learns of the transfer at all.
    auto queued = std::find_if(work.started.begin(), work.started.end(),
                               [id](const auto& entry) { return entry.first == id; });
    if (queued != work.started.end()) {
      work.started.erase(queued);
      // The worker will not report a transfer it never took, so the count drops here and waiters
      // are told.
      --inFlight;
      ++changes;
      changed.notify_all();
      return;
    }
    if (NothingToTake()) wakeWorker = wake;
    work.cancelled.push_back(id);
  }
  if (wakeWorker) wakeWorker();
}

std::optional<WebTransferBoard::Status> WebTransferBoard::StatusOf(uint64_t id, bool lockstep) const {
  std::lock_guard lock(mutex);
  auto slot = slots.find(id);
  if (slot == slots.end()) return std::nullopt;
  // In lockstep nothing of a transfer shows before it is published, not even progress:
  // what it had reached mid-frame depends on the network's speed.
  if (lockstep && !slot->second.published) return Status{};
  return slot->second.status;
}

// Call only after StatusOf showed finished: this does not check, and an unknown id yields a
// default outcome that still reads InProgress.
WebTransferOutcome WebTransferBoard::Take(uint64_t id) {
  std::lock_guard lock(mutex);
  auto slot = slots.find(id);
  if (slot == slots.end()) return {};
  WebTransferOutcome outcome = std::move(slot->second.outcome);
  slots.erase(slot);
  return outcome;
}

void WebTransferBoard::Publish() {
  std::lock_guard lock(mutex);
  for (auto& [id, slot] : slots) slot.published = slot.status.finished;
}

std::size_t WebTransferBoard::InFlight() const {
  std::lock_guard lock(mutex);
  return inFlight;
}

uint64_t WebTransferBoard::Changes() const {
  std::lock_guard lock(mutex);
  return changes;
}

void WebTransferBoard::WaitForChange(uint64_t seen, std::chrono::steady_clock::time_point deadline) const {
  std::unique_lock lock(mutex);
  // If a report came in after the caller read seen, say 4 and now 5, the predicate holds at once
  // and nothing blocks.
  changed.wait_until(lock, deadline, [&] { return changes != seen; });
}

void WebTransferBoard::Stop() {
  std::function<void()> wakeWorker;
  {
    std::lock_guard lock(mutex);
    work.stopping = true;
    wakeWorker = wake;
  }
  if (wakeWorker) wakeWorker();
}

void WebTransferBoard::CancelAll() {
  std::lock_guard lock(mutex);
  for (auto& [id, slot] : slots) {
    if (slot.status.finished) continue;
    slot.status = {.finished = true, .progress = 1};
    slot.published = true;
    slot.outcome = {.result = WebResultOf(WebError::Cancelled),
                    .error = WebError::Cancelled,
                    .errorText = std::string(WebErrorText(WebError::Cancelled))};
  }
  // Clears a leftover stop request too, so a worker started later does not find it.
  work = {};
  inFlight = 0;
  Changed();
}

WebTransferBoard::Work WebTransferBoard::TakeWork() {
  std::lock_guard lock(mutex);
  Work taken = std::move(work);
  // Moving a bool only copies it, so without this reset a stop request would return with every
  // later call.
  work = {};
  return taken;
}

void WebTransferBoard::ReportProgress(const std::vector<std::pair<uint64_t, float>>& progress) {
  std::lock_guard lock(mutex);
  bool any = false;
  for (const auto& [id, value] : progress) {
    auto slot = slots.find(id);
    if (slot == slots.end() || slot->second.status.progress == value) continue;
    slot->second.status.progress = value;
    any = true;
  }
  if (any) Changed();
}

void WebTransferBoard::ReportFinished(uint64_t id, WebTransferOutcome outcome) {
  std::lock_guard lock(mutex);
  if (auto slot = slots.find(id); slot != slots.end()) {
    slot->second.status = {.finished = true, .progress = 1};
    slot->second.outcome = std::move(outcome);
  }
  // Lowered even when the slot is gone, since a cancelled transfer was still being counted.
  --inFlight;
  Changed();
}

// For a transfer that ends without an outcome. Use either this or ReportFinished for one transfer,
// as both lower the count.
void WebTransferBoard::Retire() {
  std::lock_guard lock(mutex);
  --inFlight;
  Changed();
}

// The caller must hold the mutex.
void WebTransferBoard::Changed() {
  ++changes;
  changed.notify_all();
}

}  // namespace engine
