/*
 * Reads the in-house network's settings from JSON field by field, so that one bad entry costs only
 * itself. Addresses get an extra https check, and the server address decides at the end whether
 * the network may run.
 */
#include "game/ads/inhouse/zup_ads_config.h"

#include "game/common/master.h"
#include "platform/engine/core/log.h"

namespace JVT::Ads {
namespace {

// The key is tested first because looking up a missing one in a const object is undefined. get
// throws before the assignment, so a failed read leaves the field as it was.
template <typename T>
void Read(const nlohmann::json& json, const char* key, T& field) {
  if (!json.contains(key)) return;
  try {
    field = json[key].get<T>();
  } catch (const nlohmann::json::exception&) {
    engine::Log::Error(std::string("ZupAdsConfig: \"") + key + "\" does not fit; it keeps its default");
  }
}

void ReadHttpsUrl(const nlohmann::json& json, const char* key, std::string& field) {
  Read(json, key, field);
  if (!field.empty() && !field.starts_with("https://")) {
    engine::Log::Error(std::string("ZupAdsConfig: \"") + key + "\" is not an https address; it is not used");
    field.clear();
  }
}

}  // namespace

int32_t ZupAdsConfig::GameStoreId() const {
  return Common::Master::IsAndroid() ? gameStoreIdAndroid : gameStoreIdIos;
}

bool ZupAdsConfig::ReadSettings(const nlohmann::json& json) {
  if (!json.is_object()) {
    engine::Log::Error("ZupAdsConfig: the settings asset must hold a JSON object");
    return false;
  }
  Read(json, "enableLog", enableLog);
  Read(json, "useDevServer", useDevServer);
  Read(json, "sendTrackingWhileEditor", sendTrackingWhileEditor);
  Read(json, "isBlockAds", isBlockAds);
  Read(json, "useInterstitialAd", useInterstitialAd);
  Read(json, "useRewardVideoAd", useRewardVideoAd);
  Read(json, "gameStoreIdAndroid", gameStoreIdAndroid);
  Read(json, "gameStoreIdIos", gameStoreIdIos);
  Read(json, "apiKey", apiKey);
  ReadHttpsUrl(json, "URL_Main", URL_Main);
  ReadHttpsUrl(json, "URL_Dev", URL_Dev);
  ReadHttpsUrl(json, "ipServiceUrl", ipServiceUrl);
  Read(json, "email", email);
  ReadHttpsUrl(json, "storeHost", storeHost);
  // This needs useDevServer and both addresses already read: with useDevServer on and only
  // URL_Main given, URL() is empty and the network goes off.
  if (!isBlockAds && URL().empty()) {
    engine::Log::Warning("ZupAdsConfig: no server address is set, so the in-house network stays off");
    isBlockAds = true;
  }
  return true;
}

}  // namespace JVT::Ads
