#pragma once

#include <memory>
#include <thread>

namespace engine {

class WebTransferBoard;

/// The web worker: one thread running every transfer of the board on one curl multi
/// handle. It sleeps in curl until a socket, a time-out or new work wakes it.
class CurlWorker {
 public:
  explicit CurlWorker(WebTransferBoard& board);
  /// Drops every transfer (removing their temporary files) and joins the thread.
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

 private:
  struct Loop;

  WebTransferBoard& board;
  std::unique_ptr<Loop> loop;
  std::thread thread;
};

}  // namespace engine
