/*
 * Turns ad and icon activity into named analytics events, filtered by two switches read from a
 * settings asset. Instance loads the settings on first use, falling back to the defaults, and
 * enables collection. The Track methods build a name and pass no parameters; they go through
 * LogEvent, where debug controls the echo and sendTracking the sending, independently of each
 * other.
 */
#include "game/analytics/ga_manager.h"

#include <string>

#include "game/analytics/analytics_service.h"
#include "game/common/load_source.h"
#include "platform/engine/core/log.h"

namespace JVT::FirebaseLib::FA {
namespace {

// A missing key keeps the default; a key of the wrong kind makes the file unusable.
bool ReadSwitch(const nlohmann::json& json, const char* key, bool& value) {
  const auto found = json.find(key);
  if (found == json.end()) return true;
  if (!found->is_boolean()) {
    engine::Log::Error(std::string("GAManager: \"") + key +
                       "\" in the settings asset \"GA setting\" must be true or false");
    return false;
  }
  value = found->get<bool>();
  return true;
}

// Joins with one underscore and no checks: "inter_pos" and "home" give "inter_pos_home", while an
// empty part leaves a trailing underscore, "inter_pos_".
std::string Joined(std::string_view prefix, std::string_view part) {
  return std::string(prefix) + "_" + std::string(part);
}

}  // namespace

GAManager* GAManager::Instance() {
  if (!instance) InitializeFirebaseAnalytics();
  return instance.get();
}

void GAManager::Unload() {
  instance.reset();
}

bool GAManager::ReadSettings(const nlohmann::json& json) {
  if (!json.is_object()) {
    engine::Log::Error("GAManager: the settings asset \"GA setting\" must hold a JSON object");
    return false;
  }
  // The && stops at the first bad key: a "debug" of the wrong kind returns false with
  // "sendTracking" neither read nor checked.
  return ReadSwitch(json, "debug", debug) && ReadSwitch(json, "sendTracking", sendTracking);
}

void GAManager::InitializeFirebaseAnalytics() {
  instance = Common::LoadSource::LoadObject<GAManager>(AssetName);
  if (!instance) {
    // The reports still go out, echoed, as a new settings asset would have them.
    engine::Log::Error(
        "GAManager: no usable settings asset \"GA setting\" in the packaged settings; "
        "using the defaults");
    instance = std::make_unique<GAManager>();
  }
  // Runs whatever sendTracking says; that switch is tested per call in LogEvent and
  // SetUserProperties, not here.
  AnalyticsService::Get().SetCollectionEnabled(true);
}

void GAManager::LogEvent(std::string_view name, std::span<const services::EventParameter> parameters) {
  if (debug) engine::Log::Debug(std::string(kEventEcho) + std::string(name));
  if (sendTracking) AnalyticsService::Get().LogEvent(name, parameters);
}

void GAManager::LogEvent(std::string_view name, const std::optional<services::EventParameter>& parameter) {
  if (parameter) {
    // The span points at the caller's optional, which lives until this call returns, so nothing is
    // copied here.
    LogEvent(name, std::span(&*parameter, 1));
  } else {
    LogEvent(name, std::span<const services::EventParameter>());
  }
}

void GAManager::SetUserProperties(std::string_view name, std::string_view property) {
  if (debug) {
    engine::Log::Debug("<color=blue>GA properties:</color> " + std::string(name) + "_" +
                       std::string(property));
  }
  if (sendTracking) AnalyticsService::Get().SetUserProperty(name, property);
}

void GAManager::TrackPosInterAds(std::string_view pos) {
  // std::nullopt selects the optional overload, which forwards an empty span.
  LogEvent(Joined(EventName::Interstitial_Pos, pos), std::nullopt);
}

void GAManager::TrackShowInterAds(std::string_view showPos, std::string_view adsNet) {
  // The network comes before the placement in the name, the reverse of the argument order: showPos
  // "home" and adsNet "net" give "inter_show_net_home".
  LogEvent(Joined(Joined(EventName::Interstitial_Show, adsNet), showPos), std::nullopt);
}

void GAManager::TrackClickInterAds() {
  LogEvent(EventName::Interstitial_Click, std::nullopt);
}

void GAManager::TrackDisplayRewardVideoAds(std::string_view displayPos) {
  // The prefix here is "rv_display", not a "_pos" name as for interstitials: "shop" gives
  // "rv_display_shop".
  LogEvent(Joined(EventName::RewardVideo_Pos, displayPos), std::nullopt);
}

void GAManager::TrackShowRewardVideoAds(std::string_view showPos, std::string_view adsNet) {
  LogEvent(Joined(Joined(EventName::RewardVideo_Show, adsNet), showPos), std::nullopt);
}

void GAManager::TrackClickVideoRewardAds() {
  LogEvent(EventName::RewardVideo_Click, std::nullopt);
}

void GAManager::TrackPosRewardInterAds(std::string_view pos) {
  LogEvent(Joined(EventName::RewardInter_Pos, pos), std::nullopt);
}

void GAManager::TrackShowRewardInterAds(std::string_view showPos) {
  LogEvent(Joined(EventName::RewardInter_Show, showPos), std::nullopt);
}

void GAManager::TrackShowIcons() {
  LogEvent(EventName::Icons_Display, std::nullopt);
}

void GAManager::TrackClickIcons() {
  LogEvent(EventName::Icons_Click, std::nullopt);
}

void GAManager::TrackShowNative() {
  LogEvent(EventName::Native_Display, std::nullopt);
}

void GAManager::TrackClickNative() {
  LogEvent(EventName::Native_Click, std::nullopt);
}

}  // namespace JVT::FirebaseLib::FA
