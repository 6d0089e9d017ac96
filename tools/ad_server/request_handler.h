#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "tools/ad_server/ad_catalogue.h"
#include "tools/ad_server/fault_mode.h"
#include "tools/ad_server/store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace ad_server {

/// What the server answers: the five commands under /api/v1/, the geolocation lookup /json/, the
/// creatives and the ads' store links, each bent by the run's fault where it applies.
class RequestHandler {
 public:
  struct Settings {
    std::string accessToken;
    std::string baseUrl;  ///< what the ad list's URLs start with, "https://127.0.0.1:8443"
    std::string countryCode;
    std::string region;
    FaultMode fault;
  };

  RequestHandler(Settings settings, const AdCatalogue& catalogue, Store& store);

  void Install(httplib::Server& server);
  /// Lets every stalled reply go at once, so the server can stop.
  void ReleaseStalls();

 private:
  void OnCommand(const httplib::Request& request, httplib::Response& response);
  void OnGeolocation(const httplib::Request& request, httplib::Response& response);
  void OnCreative(const httplib::Request& request, httplib::Response& response);
  void OnStoreLink(const httplib::Request& request, httplib::Response& response);
  /// The reply a command earns when no fault bends it.
  nlohmann::ordered_json CommandReply(const std::string& command) const;
  /// Sends `reply`, or what the run's fault makes of it when the fault hits `target`.
  void Answer(const std::string& target, nlohmann::ordered_json reply, httplib::Response& response);
  void Stall();

  Settings settings;
  const AdCatalogue& catalogue;
  Store& store;
  std::mutex stallMutex;
  std::condition_variable stallReleased;
  bool stopping = false;
};

}  // namespace ad_server
