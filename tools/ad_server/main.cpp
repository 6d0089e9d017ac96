/*
 * Parses the options, opens the store, serves until a signal comes, then prints the summary of
 * what the store holds. A summary-only run skips the serving. Stop signals are blocked in main
 * before other threads start, and one thread in Serve waits for them and stops the server.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <thread>

#include "platform/engine/core/log.h"
#include "tools/ad_server/ad_catalogue.h"
#include "tools/ad_server/ad_server.h"
#include "tools/ad_server/request_handler.h"
#include "tools/ad_server/server_options.h"
#include "tools/ad_server/store.h"

namespace {

using ad_server::AdServer;
using ad_server::ServerOptions;

int Fail(const std::string& why, int code) {
  engine::Log::Error("ad server: " + why);
  return code;
}

// SIGINT and SIGTERM are taken by one waiting thread rather than a handler, so stopping the
// server and printing the summary run as ordinary code.
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

int Serve(const ServerOptions& options, ad_server::Store& store) {
  std::string error;
  std::optional<ad_server::AdCatalogue> catalogue =
      ad_server::AdCatalogue::Load(options.creativesDir, &error);
  // Unusable creatives exit with 2, as bad arguments do; failures to bind or serve exit with 1.
  if (!catalogue) return Fail(error, 2);
  AdServer server;
  int port = server.Bind(options.certFile, options.keyFile, options.host, options.port, &error);
  if (port < 0) return Fail(error, 1);
  std::string base = "https://" + options.host + ":" + std::to_string(port);
  // Built after Bind, because with port 0 the base URL is known only once a port has been picked.
  ad_server::RequestHandler handler(
      {options.accessToken, options.publicUrl.empty() ? base : options.publicUrl, options.countryCode,
       options.region, options.fault},
      *catalogue, store);
  std::printf("listening on %s\n", base.c_str());
  // Stdout into a pipe is buffered, so without the flush a reader would not learn the port while
  // the server runs.
  std::fflush(stdout);
  engine::Log::Debug("ad server: " + std::to_string(catalogue->Ads().size()) + " ads, fault " +
                     ad_server::FaultMode::NameOf(options.fault.Kind()));

  sigset_t signals = StopSignals();
  std::thread stopper([&server, signals] {
    int received = 0;
    // Works only while the signals are blocked in every thread; main's mask is inherited by this
    // one and the server's workers.
    sigwait(&signals, &received);
    server.Stop();
  });
  bool served = server.Serve(handler);
  // Serving may also end without a signal (a failed listen): wake the stopper so it can be joined.
  if (!served) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return served ? 0 : Fail("serving failed", 1);
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  std::optional<ServerOptions> options = ServerOptions::Parse(argc, argv, &exitCode);
  if (!options) return exitCode;
  sigset_t signals = StopSignals();
  // Must come before any thread is started. A thread with these signals unblocked could take one
  // with its default action, ending the process before the summary.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  std::optional<ad_server::Store> store = ad_server::Store::Open(options->dbFile, &error);
  if (!store) return Fail(error, 1);
  if (!options->summaryOnly) exitCode = Serve(*options, *store);
  // Printed after a failed serving run as well, whose exit code is kept.
  std::printf("%s", store->SummaryText().c_str());
  return exitCode;
}
