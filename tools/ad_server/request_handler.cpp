/*
 * Routes requests to four handlers and builds their replies. A command is checked, recorded in the
 * store and then handed to Answer, which the geolocation lookup shares and which applies the reply
 * faults; creatives apply their own faults, and store links have none. The handlers run on the
 * server's worker threads: settings are only read, and the flag that ends stalls is guarded by its
 * mutex.
 */
#include "tools/ad_server/request_handler.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <algorithm>

#include "platform/engine/core/log.h"
#include "tools/ad_server/short_hash.h"

namespace ad_server {
namespace {

using nlohmann::ordered_json;

const char* const kJson = "application/json";

bool IsCommand(const std::string& name) {
  return std::find(CommandNames().begin(), CommandNames().end(), name) != CommandNames().end();
}

ordered_json Status(int code, const std::string& message) {
  return {{"code", code}, {"message", message}};
}

void SendJson(httplib::Response& response, int status, const ordered_json& body) {
  response.status = status;
  response.set_content(body.dump(), kJson);
}

// Compared in constant time, so the reply's timing tells nothing of the token.
bool SameToken(const std::string& given, const std::string& expected) {
  // Sizes go first, since CRYPTO_memcmp reads the same number of bytes from both buffers.
  return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// The reply grown to `bytes` with a padding member, still one valid JSON object.
std::string Padded(ordered_json reply, size_t bytes) {
  // Added empty before measuring, so the member's name and quotes are already counted and each x
  // adds one byte. A bare reply of 50 bytes asked to reach 1000 gets 950 of them; one already long
  // enough gets none.
  reply["padding"] = "";
  size_t bare = reply.dump().size();
  reply["padding"] = std::string(bytes > bare ? bytes - bare : 0, 'x');
  return reply.dump();
}

}  // namespace

// The catalogue and the store are kept as references and must outlive the handler.
RequestHandler::RequestHandler(Settings settings_, const AdCatalogue& catalogue_, Store& store_)
    : settings(std::move(settings_)), catalogue(catalogue_), store(store_) {}

// Call before the server listens. The routes capture this, so the handler must live until serving
// has ended. Each pattern has to match the whole path, and its group reaches the handler as
// matches[1].
void RequestHandler::Install(httplib::Server& server) {
  server.Post(R"(/api/v1/([^/]+)/)",
              [this](const httplib::Request& q, httplib::Response& r) { OnCommand(q, r); });
  server.Get("/json/", [this](const httplib::Request& q, httplib::Response& r) { OnGeolocation(q, r); });
  server.Get(R"(/creatives/([^/]+))",
             [this](const httplib::Request& q, httplib::Response& r) { OnCreative(q, r); });
  server.Get(R"(/go/(-?\d+))",
             [this](const httplib::Request& q, httplib::Response& r) { OnStoreLink(q, r); });
}

void RequestHandler::ReleaseStalls() {
  std::lock_guard lock(stallMutex);
  // Set under the lock, so a stall that has just checked the flag cannot miss the wake-up. It
  // stays set, so later stalls return at once.
  stopping = true;
  stallReleased.notify_all();
}

void RequestHandler::Stall() {
  std::unique_lock lock(stallMutex);
  // The lock is released while waiting, so several replies can stall side by side; the predicate
  // sends a spurious wake-up back to waiting.
  stallReleased.wait_for(lock, settings.fault.StallTime(), [this] { return stopping; });
}

// Checks the name, the token and the body in that order and answers the first failure with 404,
// 401 or 400. These refusals do not go through Answer, so the run's fault leaves them as they are.
void RequestHandler::OnCommand(const httplib::Request& request, httplib::Response& response) {
  const std::string command = request.matches[1];
  if (!IsCommand(command)) {
    // An unknown command leaves only this log line, while the refusals below also get a row in the
    // store.
    engine::Log::Warning("ad server: unknown command \"" + command + "\"");
    SendJson(response, 404, Status(404, "unknown command"));
    return;
  }
  if (!SameToken(request.get_param_value("access_token"), settings.accessToken)) {
    engine::Log::Warning("ad server: " + command + " refused: wrong or missing access token");
    // The body has not been parsed at this point, so the row is stored without device and game.
    store.RecordRequest(command, 401, nullptr);
    SendJson(response, 401, Status(401, "wrong or missing access token"));
    return;
  }
  std::string error;
  bool inOrder = true;
  std::optional<DataPost> post = DataPost::Parse(request.body, &error, &inOrder);
  if (!post) {
    engine::Log::Warning("ad server: " + command + " refused: " + error);
    store.RecordRequest(command, 400, nullptr);
    SendJson(response, 400, Status(400, error));
    return;
  }
  // The log shows this hash in place of the device id.
  const std::string device = ShortHash(post->Get("device_id"));
  if (!inOrder) engine::Log::Warning("ad server: " + command + " from " + device + ": members out of order");
  // An exact comparison: "application/json; charset=utf-8" is warned about too. Like the member
  // order, it does not refuse the request.
  if (request.get_header_value("Content-Type") != kJson) {
    engine::Log::Warning("ad server: " + command + " from " + device + ": Content-Type is not " + kJson);
  }
  // Recorded before any fault is applied, so the row says 200 for an accepted command even when
  // the reply goes out as HTTP 500.
  store.RecordRequest(command, 200, &*post);
  if (command == "token") store.RecordDevice(*post);
  engine::Log::Debug("ad server: " + command + " from " + device + " (" + post->Get("country_code") + "/" +
                     post->Get("region_code") + ", game " + post->Get("game_store_id") + ")");
  Answer(command, CommandReply(command), response);
}

ordered_json RequestHandler::CommandReply(const std::string& command) const {
  if (command == "ad-get") return catalogue.AdList(settings.baseUrl, settings.fault.Kind() == Fault::ZeroAds);
  return Status(200, "ok");
}

void RequestHandler::Answer(const std::string& target, ordered_json reply, httplib::Response& response) {
  const FaultMode& fault = settings.fault;
  if (!fault.HitsReply(target)) {
    SendJson(response, 200, reply);
    return;
  }
  switch (fault.Kind()) {
    case Fault::NotJson:
      response.set_content("<html><body><h1>Service temporarily unavailable</h1></body></html>", "text/html");
      return;
    case Fault::CodeString:
      // The number 200 becomes the text "200". A reply without a code, such as the geolocation's,
      // goes out unchanged.
      if (reply.contains("code")) reply["code"] = std::to_string(reply["code"].get<int>());
      SendJson(response, 200, reply);
      return;
    case Fault::Code401:
      SendJson(response, 200, reply.contains("code") ? Status(401, "Unauthorized") : reply);
      return;
    case Fault::Http500:
      SendJson(response, 500, Status(500, "internal server error"));
      return;
    case Fault::Stall:
      // Occupies this worker thread until the stall time is over or ReleaseStalls is called.
      Stall();
      SendJson(response, 200, reply);
      return;
    case Fault::HugeBody:
      response.set_content(Padded(std::move(reply), fault.HugeBytes()), kJson);
      return;
    // HitsReply lets through just the six faults above, so this only completes the switch.
    default:
      SendJson(response, 200, reply);
  }
}

// Needs no token and records nothing; the place comes from the settings whatever the client's
// address, which is merely echoed as "query".
void RequestHandler::OnGeolocation(const httplib::Request& request, httplib::Response& response) {
  ordered_json reply{{"status", "success"},
                     {"country", settings.countryCode},
                     {"countryCode", settings.countryCode},
                     {"region", settings.region},
                     {"regionName", settings.region},
                     {"city", ""},
                     {"zip", ""},
                     {"lat", 0.0},
                     {"lon", 0.0},
                     {"timezone", "UTC"},
                     {"isp", ""},
                     {"org", ""},
                     {"as", ""},
                     {"query", request.remote_addr}};
  Answer("geo", std::move(reply), response);
}

void RequestHandler::OnCreative(const httplib::Request& request, httplib::Response& response) {
  const std::string file = request.matches[1];
  const Creative* creative = catalogue.FindCreative(file);
  if (!creative) {
    SendJson(response, 404, Status(404, "no such creative"));
    return;
  }
  const AdEntry* ad = catalogue.FindAd(creative->adId);
  // Counted before the faults, so an icon refused by icon-404 still shows in the summary.
  store.RecordAdTraffic(creative->adId, ad ? ad->title : "", creative->kind);
  const Fault fault = settings.fault.Kind();
  bool firstAd = !catalogue.Ads().empty() && catalogue.Ads().front().id == creative->adId;
  if (fault == Fault::Icon404 && creative->kind == "icon" && firstAd) {
    SendJson(response, 404, Status(404, "no such creative"));
    return;
  }
  // Whatever is not a video counts as a picture here, so icons and banners are cut alike. Half
  // rounds down: 1001 bytes leave 500.
  bool picture = creative->kind != "video";
  bool cut = (fault == Fault::TruncatedPng && picture) || (fault == Fault::TruncatedMp4 && !picture);
  response.set_content(cut ? creative->bytes.substr(0, creative->bytes.size() / 2) : creative->bytes,
                       creative->contentType);
}

void RequestHandler::OnStoreLink(const httplib::Request& request, httplib::Response& response) {
  const AdEntry* ad = nullptr;
  try {
    // The route admits any number of digits, so an id such as 99999999999 overflows int. The
    // exception leaves ad null, which gives the same 404 as an unknown id.
    ad = catalogue.FindAd(std::stoi(request.matches[1]));
  } catch (const std::out_of_range&) {
  }
  if (!ad) {
    SendJson(response, 404, Status(404, "no such ad"));
    return;
  }
  store.RecordAdTraffic(ad->id, ad->title, "link");
  response.set_redirect(ad->installUrl);
}

}  // namespace ad_server
