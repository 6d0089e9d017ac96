#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/common/retry_schedule.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Sprite;
}

namespace JVT::Ads {

class SafeCallBack;

/// One creative's download, tried again and again on the back-off schedule until it
/// succeeds. Its waits and transfers run on the host and end with it.
class DownloadAssets {
 public:
  /// Seconds of real time before each attempt: the first at once, the n-th after n - 1
  /// failures in a row, and the last one for every attempt after that.
  static constexpr const auto& retryTimes = Common::RetrySchedule::kSeconds;

  virtual ~DownloadAssets() = default;

  bool IsDownloaded() const { return isDownloaded; }
  bool IsRequesting() const { return isRequesting; }
  int RetryTurn() const { return retryTurn; }

  /// Schedules the next attempt, unless one is scheduled or under way.
  void RequestDownload();

 protected:
  DownloadAssets(std::string assetName, bool enableLog, SafeCallBack* host);
  /// Starts one attempt; done(success) must follow exactly once unless the host goes first.
  virtual void Download(std::function<void(bool success)> done) = 0;

  engine::Ref<SafeCallBack> safeCallBackControl;

 private:
  void StartWhenOnline();
  void Finished(bool success);

  bool isDownloaded = false;
  bool isRequesting = false;
  int retryTurn = 0;
  std::string assetName;
  bool enableLog = false;
};

/// An icon or a banner picture.
class DownloadTex : public DownloadAssets {
 public:
  DownloadTex(std::string assetName, std::string url, bool enableLog, SafeCallBack* host);
  std::function<void(std::unique_ptr<engine::Sprite>)> OnComplete;

 private:
  void Download(std::function<void(bool)> done) override;
  std::string url;
};

/// A video, saved under the persistent data folder.
class DownloadVideoClip : public DownloadAssets {
 public:
  DownloadVideoClip(std::string url, std::string shortPath, bool enableLog, SafeCallBack* host);
  /// Gets the saved file's full path.
  std::function<void(const std::string&)> OnComplete;

 private:
  void Download(std::function<void(bool)> done) override;
  std::string url;
  std::string shortPath;
};

}  // namespace JVT::Ads
