/*
 * Collects an ad's three parts from independent downloads and announces the finished ad once. Each
 * download's callback stores its part and then reports a slot number to PartArrived, which sets
 * able when the last slot fills. An ad built from stored parts starts out able and has no
 * downloaders.
 */
#include "game/ads/inhouse/ad_asset.h"

#include <algorithm>
#include <utility>

#include "game/ads/inhouse/ad_get_data.h"
#include "platform/engine/render/sprite.h"

namespace JVT::Ads {

AdAsset::AdAsset(const AdsInfor& ad, std::string videoShortPath, bool enableLog, SafeCallBack* host)
    : downloadIcon(std::make_unique<DownloadTex>("icon", ad.icon, enableLog, host)),
      downloadBanner(std::make_unique<DownloadTex>("banner", ad.banner, enableLog, host)),
      downloadVideoClip(
          std::make_unique<DownloadVideoClip>(ad.video_url, std::move(videoShortPath), enableLog, host)),
      nameGame(ad.title),
      urlGame(ad.install_url) {
  downloadIcon->OnComplete = [this](std::unique_ptr<engine::Sprite> sprite) {
    icon = std::move(sprite);
    PartArrived(0);
  };
  downloadBanner->OnComplete = [this](std::unique_ptr<engine::Sprite> sprite) {
    banner = std::move(sprite);
    PartArrived(1);
  };
  downloadVideoClip->OnComplete = [this](const std::string& fullPath) {
    fullPathVideoClip = fullPath;
    PartArrived(2);
  };
}

AdAsset::AdAsset(std::unique_ptr<engine::Sprite> icon, std::unique_ptr<engine::Sprite> banner,
                 std::string fullPathVideoClip, std::string nameGame, std::string urlGame)
    : icon(std::move(icon)),
      banner(std::move(banner)),
      fullPathVideoClip(std::move(fullPathVideoClip)),
      nameGame(std::move(nameGame)),
      urlGame(std::move(urlGame)),
      able(true),
      checks{true, true, true} {}

AdAsset::~AdAsset() = default;

void AdAsset::RequestDownload() {
  // The null test covers ads built from stored parts, whose three downloaders are all null; able
  // keeps a finished ad from being fetched again.
  if (!downloadIcon || able) return;
  isDownloading = true;
  downloadIcon->RequestDownload();
  downloadBanner->RequestDownload();
  downloadVideoClip->RequestDownload();
}

void AdAsset::PartArrived(std::size_t part) {
  checks[part] = true;
  // Parts may arrive in any order: with checks at {false, true, true}, only the icon's arrival
  // gets past this test.
  if (able || !std::all_of(checks.begin(), checks.end(), [](bool present) { return present; })) return;
  able = true;
  isDownloading = false;
  // Runs inside a downloader's callback that still has to call Finished, so OnAble must not
  // destroy this ad.
  if (OnAble) OnAble();
}

}  // namespace JVT::Ads
