#pragma once

#include <memory>

#include "platform/engine/video/backend/video_codec_api.h"

namespace engine {

/// The video codec module, loaded when a clip is first opened and unloaded when the
/// last holder lets it go, so FFmpeg and its many libraries are mapped only while needed.
class VideoCodecLibrary {
 public:
  /// The loaded module, loading it when no one holds it; null, with an error line, when
  /// it cannot be found or is not a module of this program's version.
  static std::shared_ptr<const VideoCodecLibrary> Acquire();

  ~VideoCodecLibrary();
  VideoCodecLibrary(const VideoCodecLibrary&) = delete;
  VideoCodecLibrary& operator=(const VideoCodecLibrary&) = delete;

  const PimboVideoCodecApi& Api() const { return *api; }

 private:
  VideoCodecLibrary(void* handle, const PimboVideoCodecApi* api) : handle(handle), api(api) {}

  void* handle;
  const PimboVideoCodecApi* api;
};

}  // namespace engine
