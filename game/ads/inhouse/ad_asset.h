#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/ads/inhouse/download_assets.h"

namespace engine {
class Sprite;
}

namespace JVT::Ads {

struct AdsInfor;
class SafeCallBack;

/// One in-house ad on the device: its icon, banner and video, each downloaded on its own,
/// and the app it advertises. Complete ("able") once all three are there.
class AdAsset {
 public:
  /// An ad of the server's list, to be downloaded; its video goes to videoShortPath.
  AdAsset(const AdsInfor& ad, std::string videoShortPath, bool enableLog, SafeCallBack* host);
  /// A complete ad made of parts already on the device (the stored default creative).
  AdAsset(std::unique_ptr<engine::Sprite> icon, std::unique_ptr<engine::Sprite> banner,
          std::string fullPathVideoClip, std::string nameGame, std::string urlGame);
  ~AdAsset();
  AdAsset(const AdAsset&) = delete;
  AdAsset& operator=(const AdAsset&) = delete;

  /// Called once, when the ad becomes complete.
  std::function<void()> OnAble;

  /// Null until downloaded.
  engine::Sprite* Icon() const { return icon.get(); }
  engine::Sprite* Banner() const { return banner.get(); }
  /// The same pictures, for a worker that reads them while the ad may go (Texture says
  /// which reads may run beside the main thread).
  std::shared_ptr<const engine::Sprite> SharedIcon() const { return icon; }
  std::shared_ptr<const engine::Sprite> SharedBanner() const { return banner; }
  /// Empty until saved.
  const std::string& FullPathVideoClip() const { return fullPathVideoClip; }
  const std::string& NameGame() const { return nameGame; }
  const std::string& UrlGame() const { return urlGame; }
  bool Able() const { return able; }
  bool IsDownloading() const { return isDownloading; }

  /// Starts the icon, banner and video downloads, in this order.
  void RequestDownload();

 private:
  void PartArrived(std::size_t part);

  std::shared_ptr<engine::Sprite> icon;
  std::shared_ptr<engine::Sprite> banner;
  std::string fullPathVideoClip;
  std::unique_ptr<DownloadTex> downloadIcon;
  std::unique_ptr<DownloadTex> downloadBanner;
  std::unique_ptr<DownloadVideoClip> downloadVideoClip;
  std::string nameGame;
  std::string urlGame;
  bool able = false;
  /// Icon, banner and video present.
  std::array<bool, 3> checks{};
  bool isDownloading = false;
};

}  // namespace JVT::Ads
