#pragma once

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
  /// Safe from any thread; stalled replies are let go first, so it returns promptly.
  void Stop();

 private:
  std::unique_ptr<httplib::SSLServer> server;
  RequestHandler* handler = nullptr;
};

}  // namespace ad_server
