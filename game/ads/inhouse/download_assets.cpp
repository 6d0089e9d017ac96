/*
 * Repeats one download until it succeeds. RequestDownload waits out the scheduled delay,
 * StartWhenOnline holds the attempt until there is internet, the subclass's Download does the
 * transfer, and Finished either ends the cycle or requests the next round. Waiting for the
 * internet is not a failure: retryTurn rises only after a failed transfer. The callbacks capture
 * this, so the object must stay alive as long as the host can still run them.
 */
#include "game/ads/inhouse/download_assets.h"

#include <algorithm>
#include <utility>

#include "game/ads/ads_manager.h"
#include "game/ads/const_value.h"
#include "game/ads/safe_call_back.h"
#include "game/common/file_lib.h"
#include "game/common/internet_manager.h"
#include "platform/engine/render/sprite.h"

namespace JVT::Ads {

DownloadAssets::DownloadAssets(std::string assetName, bool enableLog, SafeCallBack* host)
    : safeCallBackControl(host), assetName(std::move(assetName)), enableLog(enableLog) {}

void DownloadAssets::RequestDownload() {
  // isRequesting stays set through the delay, the wait for internet and the transfer, so a second
  // call cannot start a parallel attempt.
  if (isRequesting || !safeCallBackControl) return;
  // Keeps the index inside the table: with four delays, turn 4 becomes 3 and the last delay
  // repeats.
  retryTurn = std::min(retryTurn, static_cast<int>(retryTimes.size()) - 1);
  const int delay = retryTimes[static_cast<std::size_t>(retryTurn)];
  isRequesting = true;
  AdsManager::Log(ConstValue::ZupAds,
                  "Will Request after " + std::to_string(delay) + "s, retry=" + std::to_string(retryTurn) +
                      ", name=" + assetName,
                  enableLog);
  safeCallBackControl->DelayCallback(static_cast<float>(delay), [this] { StartWhenOnline(); });
}

void DownloadAssets::StartWhenOnline() {
  auto start = [this] { Download([this](bool success) { Finished(success); }); };
  if (Common::InternetManager::IsInternetAvailable()) {
    start();
    return;
  }
  AdsManager::LogError(ConstValue::ZupAds, "Request " + assetName + ": Waiting for internet...");
  Common::InternetManager::WaitInternet(safeCallBackControl.Get(), start);
}

void DownloadAssets::Finished(bool success) {
  // Cleared before the retry, because RequestDownload returns at once while it is set.
  isRequesting = false;
  if (!success) {
    AdsManager::LogError(ConstValue::ZupAds, "Download fail: " + assetName);
    ++retryTurn;
    RequestDownload();
    return;
  }
  AdsManager::Log(ConstValue::ZupAds, "Download success: " + assetName, enableLog);
  // A new request after a success starts again from the first delay.
  retryTurn = 0;
  isDownloaded = true;
}

DownloadTex::DownloadTex(std::string assetName, std::string url, bool enableLog, SafeCallBack* host)
    : DownloadAssets(std::move(assetName), enableLog, host), url(std::move(url)) {}

void DownloadTex::Download(std::function<void(bool)> done) {
  Common::FileLib::DownloadTexture(safeCallBackControl.Get(), url,
                                   [this, done](bool success, std::unique_ptr<engine::Sprite> sprite) {
                                     // The sprite is handed over before done updates the state, so
                                     // inside OnComplete IsRequesting() is still true and a new
                                     // request is ignored.
                                     if (success && OnComplete) OnComplete(std::move(sprite));
                                     done(success);
                                   });
}

DownloadVideoClip::DownloadVideoClip(std::string url, std::string shortPath, bool enableLog,
                                     SafeCallBack* host)
    : DownloadAssets("video clip", enableLog, host), url(std::move(url)), shortPath(std::move(shortPath)) {}

void DownloadVideoClip::Download(std::function<void(bool)> done) {
  Common::FileLib::DownloadAndSaveVideo(safeCallBackControl.Get(), url, shortPath,
                                        [this, done](bool success, const std::string& fullPath) {
                                          // A failed attempt reaches only done, which brings on
                                          // the retry; OnComplete hears of a saved file alone.
                                          if (success && OnComplete) OnComplete(fullPath);
                                          done(success);
                                        });
}

}  // namespace JVT::Ads
