#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/web/web_settings.h"
#include "platform/engine/web/web_transfer.h"

namespace engine {

/// The engine's web worker: one thread that runs every transfer, started by the first
/// request. It never calls game code; a request sees its outcome by polling. Main thread
/// only.
class WebRequests {
 public:
  /// The limits for requests sent from now on. MainLoop::Start passes WebSettings::Load().
  static void Configure(const WebSettings& settings);
  static const WebSettings& Settings();

  /// While offline every new request fails at once with WebError::Offline, as on a device
  /// without network. The automation's "network off" (services::Reachability) sets it.
  static void SetOffline(bool offline);
  static bool IsOffline();

  /// In lockstep the outcomes of transfers become visible only in BeginFrame, and BeginFrame
  /// waits for every transfer in flight: a request sent in one frame is done in the next,
  /// whatever the network's speed, so a headless run repeats exactly.
  static void SetLockstep(bool lockstep);
  static bool Lockstep();
  /// Before each frame's work. In lockstep: blocks (on the worker, never spinning) until no
  /// transfer is in flight, each bounded by its own time-out, then publishes the outcomes.
  /// Otherwise nothing.
  static void BeginFrame();

  /// Transfers sent and not yet finished (a cancelled one counts until the worker let go).
  static std::size_t InFlightCount();
  /// Blocks until condition holds, testing it whenever the worker reports progress or a
  /// finished transfer. False when limit passed first. For tests and tools, never a frame.
  static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
  static bool WaitUntilIdle(std::chrono::milliseconds limit);

  /// Cancels every transfer and joins the worker; a request still waiting then reads as
  /// cancelled. A later request starts the worker again.
  static void Shutdown();

 private:
  friend class WebRequest;
  struct TransferStatus {
    bool finished = false;
    float progress = 0;
  };

  /// Hands a transfer to the worker (starting it when needed); its id for the calls below.
  static uint64_t Submit(WebTransferSpec spec);
  static void Cancel(uint64_t transfer);
  /// What the main thread may see of the transfer now; empty when it is unknown.
  static std::optional<TransferStatus> StatusOf(uint64_t transfer);
  /// The outcome of a finished transfer, which is then forgotten.
  static WebTransferOutcome Take(uint64_t transfer);
};

}  // namespace engine
