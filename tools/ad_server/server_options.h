#pragma once

#include <optional>
#include <string>

#include "tools/ad_server/fault_mode.h"

namespace ad_server {

/// Everything a run is told on its command line or in its config file.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8443;  ///< 0 picks a free port
  std::string certFile;
  std::string keyFile;
  std::string accessToken;
  std::string creativesDir;
  std::string dbFile;
  /// Base of the absolute URLs in the ad list; empty means https://host:port.
  std::string publicUrl;
  std::string countryCode = "GB";
  std::string region = "ENG";
  FaultMode fault;
  bool summaryOnly = false;

  /// Reads argv (and the file of --config); absent after printing usage or the error. *exitCode
  /// is then 0 for --help, 2 for bad arguments.
  static std::optional<ServerOptions> Parse(int argc, char** argv, int* exitCode);
};

}  // namespace ad_server
