#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "tools/ad_server/request_handler.h"

namespace httplib {
class SSLServer;
}

namespace ad_server {

/// The HTTPS server around the request handler: binds, serves until stopped.
class AdServer {
 public:
  AdServer();
  ~AdServer();
  AdServer(const AdServer&) = delete;
  AdServer& operator=(const AdServer&) = delete;

  /// Loads the certificate and binds; the port bound (the free one picked for port 0), or -1
  /// with the reason in *error.
  int Bind(const std::string& certFile, const std::string& keyFile, const std::string& host, int port,
           std::string* error);
  /// Serves with `handler` until Stop(); false when serving failed.
  bool Serve(RequestHandler& handler);
  /// From another thread than Serve's, once Bind succeeded; stalled replies are let go, so the
  /// server stops promptly. A stop that comes before serving began takes effect when it begins.
  void Stop();

 private:
  std::unique_ptr<httplib::SSLServer> server;
  std::atomic<RequestHandler*> handler = nullptr;
  std::atomic<bool> ended = false;
};

}  // namespace ad_server
