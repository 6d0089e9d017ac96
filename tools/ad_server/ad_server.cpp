#include "tools/ad_server/ad_server.h"

#include <httplib.h>

namespace ad_server {
namespace {

// Enough workers that stalled replies never starve the others.
constexpr size_t kWorkers = 16;

}  // namespace

AdServer::AdServer() = default;
AdServer::~AdServer() = default;

int AdServer::Bind(const std::string& certFile, const std::string& keyFile, const std::string& host, int port,
                   std::string* error) {
  server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
  if (!server->is_valid()) {
    *error = "cannot use the certificate " + certFile + " with the key " + keyFile;
    return -1;
  }
  server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // An idle kept-alive connection would hold the shutdown back for this long.
  server->set_keep_alive_timeout(1);
  int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound < 0) *error = "cannot listen on " + host + ":" + std::to_string(port);
  return bound;
}

bool AdServer::Serve(RequestHandler& handler_) {
  handler = &handler_;
  handler->Install(*server);
  return server->listen_after_bind();
}

void AdServer::Stop() {
  if (handler) handler->ReleaseStalls();
  if (server) server->stop();
}

}  // namespace ad_server
