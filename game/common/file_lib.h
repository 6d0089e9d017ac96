#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/routine.h"
#include "platform/engine/storage/durable_file.h"

namespace engine {
class Component;
class Sprite;
class WebRequest;
}  // namespace engine

namespace JVT::Common {

/// Small file and download operations for the in-house ad network. Files are named by a
/// short path under the persistent data folder; every write replaces a file whole (a crash
/// leaves the old content or the new, never a part). Downloads are plain GETs run as routines
/// on a host component: progress is reported once a frame, and exactly one completion comes
/// per download unless the host is destroyed or deactivated first, which ends the routine and
/// cancels the request. The web layer's time-outs and size caps bound every download.
/// Main thread only.
class FileLib {
 public:
  /// (true, body) or (false, "").
  using TextComplete = std::function<void(bool success, std::string value)>;
  /// (true, sprite) or (false, null).
  using SpriteComplete = std::function<void(bool success, std::unique_ptr<engine::Sprite> sprite)>;
  using ProgressChange = std::function<void(float progress)>;

  /// Files larger than this are refused when read.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

  static void DownloadText(engine::Component* host, std::string URL, TextComplete onComplete,
                           ProgressChange onProgress = nullptr);
  /// Succeeds only on a 2xx reply.
  static engine::Routine DownloadTextIE(std::string URL, TextComplete onComplete, ProgressChange onProgress);

  static void DownloadTexture(engine::Component* host, std::string imageURL, SpriteComplete onComplete,
                              ProgressChange onProgress = nullptr);
  /// Succeeds only on a 2xx reply whose body decodes as a PNG or JPEG picture; the decoding
  /// runs off the main thread.
  static engine::Routine DownloadTextureIE(std::string imageURL, SpriteComplete onComplete,
                                           ProgressChange onProgress);

  /// onComplete gets the saved file's full path.
  static void DownloadAndSaveVideo(engine::Component* host, std::string videoURL, std::string shortPath,
                                   TextComplete onComplete, ProgressChange onProgress = nullptr);
  /// Succeeds only on a 2xx reply with a body, written whole over shortPath's file (a failed
  /// or cancelled download leaves the old file as it was; a failed write is a failure).
  static engine::Routine DownloadAndSaveVideoIE(std::string videoURL, std::string shortPath,
                                                TextComplete onComplete, ProgressChange onProgress);

  /// PNG of the sprite's whole texture; empty when it has none.
  static std::vector<std::uint8_t> ConvertSpriteToBytes(const engine::Sprite* sp);
  /// A sprite over the whole decoded picture with its pivot at the bottom-left corner; null
  /// when the bytes are not a PNG or JPEG picture.
  static std::unique_ptr<engine::Sprite> ConvertBytesToSprite(const std::vector<std::uint8_t>& bytes);

  /// False, with an error line, when the file could not be written; the old content stays.
  static bool SaveFileOnDisk(std::string_view shortPath, const std::vector<std::uint8_t>& bytes);
  /// The whole file (a regular file of at most kMaxFileBytes), or why there is none.
  static engine::DurableRead LoadFileOnDisk(std::string_view shortPath);
  static bool CheckFileOnDisk(std::string_view shortPath);
  /// Copies the file over the destination, which keeps its old content until the copy is
  /// whole. False, with an error line, when it could not.
  static bool CopyFile(std::string_view sourceShortPath, std::string_view desShortPath);
  /// A missing file is no error.
  static bool DeleteFile(std::string_view shortPath);
  /// Moves an unusable file to "<file>.unreadable-N" (the newest few are kept) so that it is
  /// not read again; false, with an error line, when it stays.
  static bool MoveFileAside(std::string_view shortPath);
  /// The persistent data path, "/", then shortPath.
  static std::string ConvertShortPathToFullPath(std::string_view shortPath);

 private:
  static bool Succeeded(const engine::WebRequest& request);
  static std::string FailureText(const engine::WebRequest& request);
  static void LogFailure(const engine::WebRequest& request, std::string_view why);
};

}  // namespace JVT::Common
