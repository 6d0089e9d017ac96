#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace JVT::Ads {

/// The in-house ad network's settings, the settings asset "ZupAds config". The shipped one
/// keeps the network off: it names no server, and without a server's address the network
/// stays off whatever isBlockAds says, so no device record goes to a server nobody runs.
class ZupAdsConfig {
 public:
  static constexpr std::string_view AssetName = "ZupAds config";

  bool enableLog = false;
  bool useDevServer = false;
  /// There is no editor on this desktop: tracking is always sent.
  bool sendTrackingWhileEditor = false;
  bool isBlockAds = true;
  bool useInterstitialAd = true;
  bool useRewardVideoAd = true;
  int32_t gameStoreIdAndroid = 0;
  int32_t gameStoreIdIos = 0;
  /// The access token sent with every request.
  std::string apiKey;
  /// The servers' base URLs, https, ending in "/api/v1" without a slash.
  std::string URL_Main;
  std::string URL_Dev;
  /// The geolocation service, https, without its path "/json/".
  std::string ipServiceUrl;
  /// The e-mail address the device record carries: a placeholder, no user's.
  std::string email = "player@example.invalid";
  /// The app store's address, https, without a path: the cross-promotion opens its
  /// app-details pages there.
  std::string storeHost;

  bool EnableLog() const { return enableLog; }
  bool UseInterstitialAd() const { return useInterstitialAd; }
  bool UseRewardVideoAd() const { return useRewardVideoAd; }
  bool IsBlockAds() const { return isBlockAds; }
  const std::string& ApiKey() const { return apiKey; }
  bool SendTrackingWhileEditor() const { return sendTrackingWhileEditor; }
  int32_t GameStoreId() const;
  const std::string& URL() const { return useDevServer ? URL_Dev : URL_Main; }

  /// Fields of the wrong type keep their defaults with an error line; an address that is not
  /// https is dropped. With no server address to use, isBlockAds is set.
  bool ReadSettings(const nlohmann::json& json);
};

}  // namespace JVT::Ads
