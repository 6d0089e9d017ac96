#include "tools/ad_server/ad_server.h"

#include <httplib.h>

#include <thread>

namespace ad_server {
namespace {

// Enough workers that stalled replies never starve the others.
constexpr size_t kWorkers = 16;
constexpr size_t kMaxBody = 64 * 1024;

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
  // A device record is a few hundred bytes; a body far past that is refused (413) unread.
  server->set_payload_max_length(kMaxBody);
  // An idle kept-alive connection would hold the shutdown back for this long.
  server->set_keep_alive_timeout(1);
  int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound < 0) *error = "cannot listen on " + host + ":" + std::to_string(port);
  return bound;
}

bool AdServer::Serve(RequestHandler& handler_) {
  handler_.Install(*server);
  handler = &handler_;
  bool served = server->listen_after_bind();
  ended = true;
  return served;
}

void AdServer::Stop() {
  // The server ignores a stop until its listening loop runs, so one that comes in the moment
  // before it waits for it.
  while (!server->is_running() && !ended) std::this_thread::yield();
  if (RequestHandler* serving = handler.load()) serving->ReleaseStalls();
  server->stop();
}

}  // namespace ad_server
