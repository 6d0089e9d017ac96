/*
 * Connects requests on the main thread with the curl worker, through state held by the engine
 * context. Submit starts the worker on first use and posts the transfer to the board; StatusOf and
 * Take read back what the worker reported there. In lockstep BeginFrame must run before each
 * frame, or finished transfers stay invisible.
 */
#include "platform/engine/web/web_requests.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/engine/core/log.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/web/backend/curl_worker.h"
#include "platform/engine/web/web_requests_state.h"
#include "platform/engine/web/web_transfer_board.h"

namespace engine {
namespace {

// Beyond a transfer's own time-out, what the headless loop allows curl to notice it.
constexpr double kTimeoutGraceSeconds = 5;

WebRequestsState& State() {
  return *EngineContext::Current().web;
}

std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

}  // namespace

WebRequestsState::WebRequestsState() = default;

// The worker was built on a reference to board, so it has to go while board still exists. Defined
// here because destroying the unique_ptr needs the complete CurlWorker.
WebRequestsState::~WebRequestsState() {
  worker.reset();
}

void WebRequests::Configure(const WebSettings& settings) {
  std::error_code error;
  if (!settings.caFile.empty() && !std::filesystem::is_regular_file(settings.caFile, error)) {
    Log::Warning("Web requests: the CA file " + settings.caFile +
                 " cannot be read; only the system's certificates are trusted");
  }
  State().settings = settings;
}

const WebSettings& WebRequests::Settings() {
  return State().settings;
}

void WebRequests::SetOffline(bool offline) {
  State().offline = offline;
}

bool WebRequests::IsOffline() {
  return State().offline;
}

// Switching it on hides finished outcomes not yet published or taken until the next BeginFrame.
void WebRequests::SetLockstep(bool lockstep) {
  State().lockstep = lockstep;
}

bool WebRequests::Lockstep() {
  return State().lockstep;
}

void WebRequests::BeginFrame() {
  WebRequestsState& state = State();
  if (!state.lockstep) return;
  // The wait is bounded by the longest total time-out ever sent, which never shrinks: 60 seconds
  // gives a limit of 65.
  if (state.board.InFlight() > 0 &&
      !WaitUntilIdle(Milliseconds(state.longestTimeoutSent + kTimeoutGraceSeconds))) {
    Log::Warning("Web requests: " + std::to_string(state.board.InFlight()) +
                 " transfer(s) outlived their time-out; the frame goes on without them");
  }
  state.board.Publish();
}

std::size_t WebRequests::InFlightCount() {
  return State().board.InFlight();
}

bool WebRequests::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  WebTransferBoard& board = State().board;
  while (true) {
    // Read before testing, so a report between the test and the wait still wakes it.
    const uint64_t seen = board.Changes();
    // Tested before the deadline, so even a limit of 0 tests once. No board lock is held here,
    // which lets the condition call InFlightCount.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    board.WaitForChange(seen, deadline);
  }
}

bool WebRequests::WaitUntilIdle(std::chrono::milliseconds limit) {
  return WaitUntil([] { return InFlightCount() == 0; }, limit);
}

void WebRequests::Shutdown() {
  WebRequestsState& state = State();
  // The worker goes first: a report arriving after CancelAll has set the in-flight count to 0
  // would wrap that unsigned count.
  state.worker.reset();
  state.board.CancelAll();
}

uint64_t WebRequests::Submit(WebTransferSpec spec) {
  WebRequestsState& state = State();
  // Its TLS library cleans itself up at exit; the engine context stops the worker before.
  if (!state.worker) state.worker = std::make_unique<CurlWorker>(state.board);
  state.longestTimeoutSent = std::max(state.longestTimeoutSent, spec.totalTimeoutSeconds);
  // Ids start at 1 and are not reused, which leaves 0 free to mean "no transfer" in WebRequest.
  const uint64_t id = state.nextTransfer++;
  state.board.Post(id, std::move(spec));
  return id;
}

void WebRequests::Cancel(uint64_t transfer) {
  State().board.Cancel(transfer);
}

std::optional<WebRequests::TransferStatus> WebRequests::StatusOf(uint64_t transfer) {
  WebRequestsState& state = State();
  auto status = state.board.StatusOf(transfer, state.lockstep);
  if (!status) return std::nullopt;
  return TransferStatus{status->finished, status->progress};
}

WebTransferOutcome WebRequests::Take(uint64_t transfer) {
  return State().board.Take(transfer);
}

}  // namespace engine
