#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/test_certificates.h"

namespace engine {

/// A gate a server handler waits at until the test opens it, so a reply can be held back
/// mid-way without the test sleeping. The wait is bounded, so a test that fails early
/// never leaves the server hanging.
class Gate {
 public:
  void Open() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    opened.wait_for(lock, std::chrono::seconds(20), [this] { return open; });
  }

 private:
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
};

/// A real HTTP server on a free loopback port: with certificates it speaks HTTPS, else
/// plain HTTP. Add routes, then Start.
class TestServer {
 public:
  explicit TestServer(const test_support::TestCertificates& certificates)
      : server(std::make_unique<httplib::SSLServer>(certificates.certFile.c_str(),
                                                    certificates.keyFile.c_str())),
        scheme("https") {}
  TestServer() : server(std::make_unique<httplib::Server>()), scheme("http") {}
  ~TestServer() {
    release.Open();
    server->stop();
    if (thread.joinable()) thread.join();
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  httplib::Server& Routes() { return *server; }
  /// Listens from the moment it returns: the socket is bound before the thread starts.
  void Start() {
    port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0) << "no free loopback port";
    thread = std::thread([this] { server->listen_after_bind(); });
    // The server hears stop() only once its accept loop runs; a stop before that is lost
    // and the loop would wait for a connection forever. It starts within microseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  std::string Url(std::string_view path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + std::string(path);
  }

  /// Handlers that hold their reply back wait here; opened when the server stops.
  Gate release;

 private:
  std::unique_ptr<httplib::Server> server;
  std::string scheme;
  int port = 0;
  std::thread thread;
};

}  // namespace engine
