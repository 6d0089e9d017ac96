#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/inhouse/ad_asset.h"
#include "game/ads/inhouse/ad_get_data.h"
#include "game/ads/inhouse/zup_ads_config.h"
#include "game/ads/safe_call_back.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace JVT::Ads::Format {
class InterstitialsAdsFormat;
class VideoRewardAdsFormat;
}  // namespace JVT::Ads::Format

namespace JVT::Ads {

/// The in-house ad network's inventory on the device and its full-screen formats. At
/// start-up it loads the default creative an earlier run stored (so an ad can be shown at
/// once, offline too); once the push token is there it registers the device, fetches the
/// server's ad list and downloads every ad's icon, banner and video with retries. The first
/// ad complete in a run becomes the stored default creative for later runs. Lives with the
/// facade's host object. Main loop only.
class ZupAdsManager : public SafeCallBack {
 public:
  /// At most this many ads of the server's list are downloaded; the rest are left out.
  static constexpr std::size_t kMaxAds = 10;

  /// The settings asset "ZupAds config", loaded on first use and again on each use while it
  /// is missing; null while it is.
  static ZupAdsConfig* Config();
  /// Forgets the settings, so the next use loads them again. For tests.
  static void UnloadConfig();

  /// Raised once per run, right after the first ad of the list became complete.
  engine::Event<> UpdateAdsAssets;

  void Setup();

  bool IsDefaultAssetsAble() const { return isDefaultAssetsAble; }
  bool IsInforAdsAble() const { return isInforAdsAble; }
  /// Null until the server's list has come.
  const AdGetData* AdsStats() const { return adsStats.get(); }
  bool HasAdsFromServer() const;
  bool HasAds() const;
  /// Null until the downloads start; then one entry per ad, in the server's order.
  const std::vector<std::unique_ptr<AdAsset>>* ListAdAssets() const;
  bool IsAdsAssetsAble() const { return isAdsAssetsAble; }
  const AdAsset* DefaultAssets() const { return defaultAssets.get(); }

  /// A complete ad of the list chosen at random, else the default creative (asking the
  /// server again on the way), else null.
  AdAsset* GetAdAsset();
  /// Fetches the ad list when it has not come, else starts the downloads when they have not.
  void RequestInforAndDownloadAdsAssets();

  /// True when the ad is on screen; otherwise onShowAdFinished(false) has run.
  bool ShowInterstitial(std::function<void(bool)> onShowAdFinished);
  /// True when the ad is on screen; otherwise onClosed has run (onSuccess instead while the
  /// network is blocked).
  bool ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);

  /// The screens, made on first use in the screen's orientation of that moment.
  Format::InterstitialsAdsFormat* InterAds();
  Format::VideoRewardAdsFormat* VideoRewardAds();

 private:
  /// The default creative's files being written by a worker from the ad's own pictures.
  /// The pictures are held here, on the main thread, and the write is waited for first when
  /// this goes (members go in reverse order), so the worker never outlives what it reads.
  struct DefaultWriting {
    std::shared_ptr<const engine::Sprite> icon;
    std::shared_ptr<const engine::Sprite> banner;
    std::future<std::string> files;
  };

  void LoadDefaultAssets();
  void RequestAdsInfor(std::function<void()> OnComplete);
  void RequestAdsAssets();
  void AssetAble(std::size_t order);
  void OverrideDefaultAssets(const AdAsset& entry, std::size_t order);
  engine::Routine NameDefault(DefaultWriting writing, std::string title, std::string urlGame);
  template <typename Format>
  Format* MakeScreen(std::string_view portrait, std::string_view landscape);
  bool EnableLog() const;

  std::unique_ptr<AdGetData> adsStats;
  std::optional<std::vector<std::unique_ptr<AdAsset>>> listAdAssets;
  std::unique_ptr<AdAsset> defaultAssets;
  bool isInforAdsAble = false;
  bool isRequestingInfor = false;
  bool isAdsAssetsAble = false;
  bool isRequestingAdsAssets = false;
  bool isDefaultAssetsAble = false;
  engine::Ref<Format::InterstitialsAdsFormat> interAds;
  engine::Ref<Format::VideoRewardAdsFormat> videoRewardAds;

  static inline std::unique_ptr<ZupAdsConfig> config;
};

}  // namespace JVT::Ads
