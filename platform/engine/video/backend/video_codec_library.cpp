#include "platform/engine/video/backend/video_codec_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/video/video_codec_library_state.h"

namespace engine {
namespace {

constexpr const char* kModuleName = "pimbo_video_codec.so";

// Libraries the module pulls in that allocate when loaded and free nothing when unloaded:
// pixman (through FFmpeg's SVG decoder, librsvg and cairo) builds its CPU-specific
// implementations in a constructor. Unloaded with the module, that memory was lost on every
// clip; kept mapped (a few hundred KiB), it is built once. FFmpeg and the rest still go.
constexpr const char* kKeptLibraries[] = {"libpixman-1.so.0"};

void KeepLibrariesThatLeakOnUnload() {
  for (const char* library : kKeptLibraries) dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Beside the program (in its build tree) and in <prefix>/lib/pimbo (installed under
// <prefix>/bin) first, then where this build put it (tests and tools run from other folders).
std::vector<std::filesystem::path> Candidates() {
  std::vector<std::filesystem::path> places;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    places.push_back(program.parent_path() / kModuleName);
    places.push_back(program.parent_path().parent_path() / "lib" / "pimbo" / kModuleName);
  }
#ifdef PIMBO_VIDEO_CODEC_MODULE
  if (std::find(places.begin(), places.end(), PIMBO_VIDEO_CODEC_MODULE) == places.end())
    places.emplace_back(PIMBO_VIDEO_CODEC_MODULE);
#endif
  return places;
}

void ForwardLog(int level, const char* line) {
  switch (level) {
    case kPimboVideoLogError:
      Log::Error(line);
      break;
    case kPimboVideoLogWarning:
      Log::Warning(line);
      break;
    default:
      Log::Debug(line);
  }
}

VideoCodecLibraryState& State() {
  return *EngineContext::Current().videoCodec;
}

}  // namespace

std::shared_ptr<const VideoCodecLibrary> VideoCodecLibrary::Acquire() {
  VideoCodecLibraryState& state = State();
  std::lock_guard lock(state.loadMutex);
  if (std::shared_ptr<const VideoCodecLibrary> library = state.loaded.lock()) return library;
  std::string reasons;
  for (const std::filesystem::path& place : Candidates()) {
    void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      reasons += std::string(reasons.empty() ? "" : "; ") + dlerror();
      continue;
    }
    auto entry = reinterpret_cast<PimboVideoCodecEntryFn>(dlsym(handle, PIMBO_VIDEO_CODEC_ENTRY));
    const PimboVideoCodecApi* api = entry ? entry() : nullptr;
    if (!api || api->version != kPimboVideoCodecVersion) {
      reasons += (reasons.empty() ? "" : "; ") + place.string() + " is not this program's video module";
      dlclose(handle);
      continue;
    }
    KeepLibrariesThatLeakOnUnload();
    api->setLog(ForwardLog);
    Log::Debug("Video: decoding with " + place.string());
    std::shared_ptr<const VideoCodecLibrary> library(new VideoCodecLibrary(handle, api));
    state.loaded = library;
    return library;
  }
  Log::Error("Video: cannot load the video decoder: " + (reasons.empty() ? "no place to look" : reasons));
  return nullptr;
}

VideoCodecLibrary::~VideoCodecLibrary() {
  api->shutdown();
  dlclose(handle);
}

}  // namespace engine
