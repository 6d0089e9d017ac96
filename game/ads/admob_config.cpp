/*
 * Loads the ad settings from a JSON object and answers which ad ids the game should use.
 * ReadSettings copies each key over the field's default and leaves the field alone when the value
 * is missing or does not fit. The id getters then combine those fields on every call: the switch
 * for the ad kind first, then the choice between test and configured ids. The platform check picks
 * both the asset name and the set of test ids.
 */
#include "game/ads/admob_config.h"

#include <type_traits>

#include "game/common/json_tool.h"
#include "game/common/master.h"
#include "platform/engine/core/log.h"

namespace JVT::Ads {
namespace {

struct TestIds {
  const char* app;
  const char* banner;
  const char* inter;
  const char* reward;
  const char* appOpen;
};

// The network's published test units, which always fill and never pay.
constexpr TestIds kAndroidTestIds{
    "ca-app-pub-3940256099942544~3347511713", "ca-app-pub-3940256099942544/6300978111",
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917",
    "ca-app-pub-3940256099942544/5354046379"};
constexpr TestIds kIosTestIds{
    "ca-app-pub-3940256099942544~1458002511", "ca-app-pub-3940256099942544/2934735716",
    "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/1712485313",
    "ca-app-pub-3940256099942544/6978759866"};

const TestIds& PlatformTestIds() {
  return JVT::Common::Master::IsAndroid() ? kAndroidTestIds : kIosTestIds;
}

// Integers need a check of their own because get<int>() would cut 2.7 to 2 without throwing. The
// other types pass here and rely on get() to throw on a mismatch, which Read catches.
template <typename T>
bool Fits(const nlohmann::json& value) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
    return JVT::Common::JsonTool::HoldsInteger<T>(value);
  return true;
}

// A missing key returns silently, and the const operator[] below needs that check, as it must not
// be given an absent key. A value that fails Fits and one that makes get() throw both reach the
// error line, with the field still unchanged.
template <typename T>
void Read(const nlohmann::json& json, const char* key, T& field) {
  if (!json.contains(key)) return;
  try {
    if (Fits<T>(json[key])) {
      field = json[key].get<T>();
      return;
    }
  } catch (const nlohmann::json::exception&) {
  }
  engine::Log::Error(std::string("AdmobConfig: \"") + key + "\" is " + json[key].dump() +
                     ", which does not fit; it keeps its default");
}

}  // namespace

std::string_view AdmobConfig::AssetName() {
  return JVT::Common::Master::IsAndroid() ? AndroidAssetName : IosAssetName;
}

bool AdmobConfig::ReadSettings(const nlohmann::json& json) {
  if (!json.is_object()) {
    engine::Log::Error("AdmobConfig: the settings asset must hold a JSON object");
    return false;
  }
  Read(json, "enableLog", enableLog);
  Read(json, "useTestID", useTestID);
  Read(json, "isBlockAds", isBlockAds);
  Read(json, "requestOnLoadFailed", requestOnLoadFailed);
  Read(json, "appID", appID);
  Read(json, "useBannerAd", useBannerAd);
  Read(json, "bannerID", bannerID);
  // Read as an int so the range can be checked before the cast to the enum. It starts from the
  // current size, so a missing or unreadable key passes the check and changes nothing, while -1 is
  // logged and dropped.
  int size = static_cast<int>(bannerSize);
  Read(json, "bannerSize", size);
  if (size >= 0 && size <= static_cast<int>(BannerSizeOp::Leaderboard_728x90)) {
    bannerSize = static_cast<BannerSizeOp>(size);
  } else {
    engine::Log::Error("AdmobConfig: \"bannerSize\" " + std::to_string(size) +
                       " is no banner size; it stays " + std::to_string(static_cast<int>(bannerSize)));
  }
  Read(json, "autoShowBanner", autoShowBanner);
  Read(json, "showBannerOnBottom", showBannerOnBottom);
  Read(json, "useInterstitialAd", useInterstitialAd);
  Read(json, "interID", interID);
  Read(json, "inter_interval", inter_interval);
  Read(json, "useRewardVideoAd", useRewardVideoAd);
  Read(json, "rewardVideoID", rewardVideoID);
  Read(json, "rv_interval", rv_interval);
  Read(json, "useAOA", useAOA);
  Read(json, "aoaID", aoaID);
  Read(json, "useNative", useNative);
  Read(json, "nativeID", nativeID);
  return true;
}

std::string AdmobConfig::AppId() const {
  return useTestID ? PlatformTestIds().app : appID;
}

// The switch is tested before useTestID, so a kind that is off gives an empty id even in test
// mode. The other unit getters follow the same order; AppId has no switch.
std::string AdmobConfig::BannerID() const {
  if (!useBannerAd) return "";
  return useTestID ? PlatformTestIds().banner : bannerID;
}

std::string AdmobConfig::InterID() const {
  if (!useInterstitialAd) return "";
  return useTestID ? PlatformTestIds().inter : interID;
}

std::string AdmobConfig::RewardVideoID() const {
  if (!useRewardVideoAd) return "";
  return useTestID ? PlatformTestIds().reward : rewardVideoID;
}

std::string AdmobConfig::AOAID() const {
  if (!useAOA) return "";
  return useTestID ? PlatformTestIds().appOpen : aoaID;
}

std::string AdmobConfig::NativeID() const {
  if (!useNative) return "";
  return useTestID ? PlatformTestIds().appOpen : nativeID;
}

}  // namespace JVT::Ads
