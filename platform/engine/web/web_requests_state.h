#pragma once

// The web worker and its transfers, held by the engine context. Engine-internal.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/engine/web/web_settings.h"
#include "platform/engine/web/web_transfer_board.h"

namespace engine {

class CurlWorker;

struct WebRequestsState {
  WebRequestsState();
  ~WebRequestsState();

  WebSettings settings;
  // Set by the automation driver, which may run beside the main loop.
  std::atomic<bool> offline{false};
  bool lockstep = false;
  uint64_t nextTransfer = 1;
  double longestTimeoutSent = 0;
  WebTransferBoard board;
  std::unique_ptr<CurlWorker> worker;
};

}  // namespace engine
