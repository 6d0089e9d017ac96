#pragma once

// The video module while someone holds it, kept by the engine context. Engine-internal.
#include <memory>
#include <mutex>

namespace engine {

class VideoCodecLibrary;

struct VideoCodecLibraryState {
  std::mutex loadMutex;
  std::weak_ptr<const VideoCodecLibrary> loaded;
};

}  // namespace engine
