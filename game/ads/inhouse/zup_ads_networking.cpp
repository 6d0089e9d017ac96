/*
 * Posts commands to the in-house ad server, each with the same device record as its JSON body.
 * PostData answers a suppressed command at once, sends when the record exists, and otherwise
 * queues. The first queued command that finds a host starts WaitPostData, which downloads the
 * geolocation text, has BuildRecord fill the record and then flushes the queue through Send.
 * RequestServer does the actual exchange and reports through the command's completion. All state
 * is static, so every caller shares one record and one queue.
 */
#include "game/ads/inhouse/zup_ads_networking.h"

#include <utility>

#include "game/ads/ads_manager.h"
#include "game/ads/const_value.h"
#include "game/ads/inhouse/server_reply.h"
#include "game/ads/inhouse/zup_ads_config.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "game/analytics/firebase_message_manager.h"
#include "game/common/file_lib.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/device/application.h"
#include "platform/engine/device/device.h"
#include "platform/engine/web/web_request.h"

namespace JVT::Ads {
namespace {

// Goes into the record sent to the server, so its spelling is part of the data and not just
// display text.
constexpr std::string_view kUnknown = "Unknow";
// A server's reply goes to the log only as its beginning: an error page can be large.
constexpr std::size_t kLoggedReplyChars = 300;

// A text of exactly 300 chars comes back whole; one of 301 becomes its first 300 plus "...", 303
// in all.
std::string Shortened(std::string_view text) {
  if (text.size() <= kLoggedReplyChars) return std::string(text);
  return std::string(text.substr(0, kLoggedReplyChars)) + "...";
}

bool ConfigLog() {
  const ZupAdsConfig* config = ZupAdsManager::Config();
  return config && config->enableLog;
}

}  // namespace

// In the editor the settings decide, and missing settings count as no.
bool ZupAdsNetworking::IsSendTracking() {
  const ZupAdsConfig* config = ZupAdsManager::Config();
  return !engine::Application::IsEditor() || (config && config->sendTrackingWhileEditor);
}

// The host is stored before the post because PostData already needs it to run the lookup.
void ZupAdsNetworking::Init(engine::Component* newHost, bool log, Completion onComplete) {
  host = newHost;
  enableLog = log;
  PostData(std::string(ConstValue::Token), std::move(onComplete));
}

engine::Component* ZupAdsNetworking::Host() {
  if (host) return host.Get();
  return AdsManager::Instance()->ZupAdsControl();
}

void ZupAdsNetworking::PostData(std::string cmd, Completion onComplete) {
  // Ad list requests pass even with tracking off. A suppressed command reports success, so a
  // caller's next step still runs.
  if (cmd != ConstValue::AdGet && !IsSendTracking()) {
    if (onComplete) onComplete(true, "No send tracking");
    return;
  }
  if (isDataPostable) {
    Send(std::move(cmd), std::move(onComplete));
    return;
  }
  // Queued before the host is looked up: without a host the command stays here, and a later
  // PostData that finds one starts the wait for the whole queue.
  waitingCommands.push_back({std::move(cmd), std::move(onComplete)});
  // A wait is already running and will send this command too; starting another would repeat the
  // lookup.
  if (waitPostDataHost) return;
  engine::Component* runner = Host();
  if (!runner) return;
  waitPostDataHost = runner;
  runner->StartRoutine(WaitPostData(&ZupAdsNetworking::SendWaitingCommands));
}

// Needs a built record, since dataPost is dereferenced unchecked; PostData and SendWaitingCommands
// come here only after isDataPostable was set. Without a host or settings the completion gets
// false before this returns.
void ZupAdsNetworking::Send(std::string cmd, Completion onComplete) {
  engine::Component* runner = Host();
  const ZupAdsConfig* config = ZupAdsManager::Config();
  if (!runner || !config) {
    if (onComplete) onComplete(false, "the in-house network is not set up");
    return;
  }
  const std::string json = nlohmann::ordered_json(*dataPost).dump();
  runner->StartRoutine(
      RequestServer(std::move(cmd), RequestMethob::POST, json, config->apiKey, std::move(onComplete)));
}

void ZupAdsNetworking::SendWaitingCommands() {
  waitPostDataHost = nullptr;
  // The queue is moved out first, because Send can run a completion at once, and one that reached
  // waitingCommands would otherwise change the vector being walked.
  std::vector<WaitingCommand> commands = std::exchange(waitingCommands, {});
  for (WaitingCommand& command : commands) Send(std::move(command.cmd), std::move(command.onComplete));
}

engine::Routine ZupAdsNetworking::WaitPostData(std::function<void()> onComplete) {
  if (!isDataPostable) {
    const ZupAdsConfig* config = ZupAdsManager::Config();
    const std::string lookup = config ? config->ipServiceUrl + "/json/" : std::string();
    Common::FileLib::DownloadText(Host(), lookup, [](bool success, std::string reply) {
      AdsManager::Log(ConstValue::ZupAds, std::string("Get ip: ") + (success ? "Success" : "Fail"),
                      ConfigLog());
      BuildRecord(success, reply);
    });
    // Ends after a failed lookup too, since BuildRecord sets the flag either way; otherwise the
    // queued commands would wait forever.
    co_await engine::Wait::Until([] { return isDataPostable; });
  }
  if (onComplete) onComplete();
}

// Country and region fall back separately: a readable reply with country "FR" and an empty region
// gives "FR" and "Unknow". A failed lookup or an unreadable reply gives "Unknow" for both.
void ZupAdsNetworking::BuildRecord(bool located, const std::string& reply) {
  std::string country(kUnknown), region(kUnknown);
  if (located) {
    Common::Expected<IpUser> user = ServerReply::ReadIpUser(reply);
    if (user && !user->countryCode.empty()) country = user->countryCode;
    if (user && !user->region.empty()) region = user->region;
    if (!user)
      AdsManager::LogError(ConstValue::ZupAds, "The geolocation reply cannot be read: " + user.Error());
  }
  const ZupAdsConfig* config = ZupAdsManager::Config();
  DataPost record;
  record.device_id = engine::Device::UniqueId();
  record.email = config ? config->email : std::string();
  record.country_code = country;
  record.region_code = region;
  record.year_of_birth = "2020";
  record.gender = "m";
  record.device_type = std::string(engine::Device::TypeName(engine::Device::Type()));
  record.brand = kUnknown;
  record.manufacturer = kUnknown;
  record.os_system = engine::Device::OperatingSystem();
  record.os_version = kUnknown;
  record.screen_resolution =
      std::to_string(engine::Screen::Width()) + "x" + std::to_string(engine::Screen::Height());
  record.game_store_id = std::to_string(config ? config->GameStoreId() : 0);
  // Read once, here: a push token that changes later does not reach a record already built.
  record.fb_token = FirebaseLib::FCM::FirebaseMessageManager::Instance()->UserToken();
  record.fb_topic = "Game";
  dataPost = std::move(record);
  // Set last, because a true flag promises Send that dataPost holds a value.
  isDataPostable = true;
}

// The strings are taken by value so that they live in the coroutine's own frame; references to the
// caller's locals, such as Send's json, would dangle after the first suspension.
engine::Routine ZupAdsNetworking::RequestServer(std::string cmd, RequestMethob requestMethob,
                                                std::string data, std::string header, Completion onComplete) {
  const ZupAdsConfig* config = ZupAdsManager::Config();
  const bool log = config && config->enableLog;
  AdsManager::Log("Request-" + cmd, "sending", log);
  const std::string url = (config ? config->URL() : std::string()) + "/" + cmd + "/?access_token=" + header;
  // The full URL contains the access token, so the log gets the LoggableUrl form instead.
  AdsManager::Log("URL", engine::WebRequest::LoggableUrl(url), log);
  engine::WebRequest request = requestMethob == RequestMethob::GET
                                   ? engine::WebRequest::Get(url)
                                   : engine::WebRequest::Post(url, std::move(data));
  request.Send();
  co_await engine::Wait::Until([&request] { return request.IsDone(); });
  const std::string reply(request.Text());
  switch (request.Result()) {
    // The server did answer, so the completion gets the reply's full text; only the log line is
    // shortened.
    case engine::WebResult::ProtocolError:
      AdsManager::LogError(
          ConstValue::ZupAds,
          "Request-" + cmd + " answered " + std::to_string(request.ResponseCode()) + ": " + Shortened(reply));
      if (onComplete) onComplete(false, reply);
      co_return;
    case engine::WebResult::Success:
      break;
    // For the remaining results the completion gets the request's error text in place of a reply.
    default:
      AdsManager::LogError(ConstValue::ZupAds, "Request-" + cmd + " failed: " + request.ErrorText());
      if (onComplete) onComplete(false, request.ErrorText());
      co_return;
  }
  AdsManager::Log(ConstValue::ZupAds, Shortened(reply), enableLog);
  Common::Expected<int> code = ServerReply::ReadCode(reply);
  if (!code) AdsManager::LogError(ConstValue::ZupAds, "Request-" + cmd + ": " + code.Error());
  // A completed transfer is not enough: a body whose code is 500, or cannot be read, gives false,
  // still with the reply's text.
  if (onComplete) onComplete(code && *code == 200, reply);
}

// Queued commands are dropped without their completions being called. Record and flag are cleared
// together, so the next command that needs the record builds it anew.
void ZupAdsNetworking::Reset() {
  host = nullptr;
  enableLog = false;
  dataPost.reset();
  isDataPostable = false;
  waitPostDataHost = nullptr;
  waitingCommands.clear();
}

}  // namespace JVT::Ads
