#include "platform/engine/runtime/engine_context.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/audio/audio_device.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/camera_state.h"
#include "platform/engine/core/input_state.h"
#include "platform/engine/core/log_state.h"
#include "platform/engine/core/random_state.h"
#include "platform/engine/core/screen_state.h"
#include "platform/engine/core/time_state.h"
#include "platform/engine/core/world_state.h"
#include "platform/engine/device/application_state.h"
#include "platform/engine/device/device_state.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/renderer_state.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/resources/resources_state.h"
#include "platform/engine/runtime/main_loop_state.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/storage/prefs_state.h"
#include "platform/engine/ui/font_library.h"
#include "platform/engine/ui/font_library_state.h"
#include "platform/engine/ui/pointer_state.h"
#include "platform/engine/video/video_codec_library_state.h"
#include "platform/engine/web/web_requests.h"
#include "platform/engine/web/web_requests_state.h"
#include "platform/tween/tween_manager.h"

namespace engine {

EngineContext::EngineContext()
    : log(std::make_unique<LogState>()),
      application(std::make_unique<ApplicationState>()),
      device(std::make_unique<DeviceState>()),
      prefs(std::make_unique<PrefsState>()),
      random(std::make_unique<RandomState>()),
      time(std::make_unique<TimeState>()),
      input(std::make_unique<InputState>()),
      screen(std::make_unique<ScreenState>()),
      cameras(std::make_unique<CameraState>()),
      renderer(std::make_unique<RendererState>()),
      audio(std::make_unique<AudioDevice>()),
      videoCodec(std::make_unique<VideoCodecLibraryState>()),
      web(std::make_unique<WebRequestsState>()),
      fonts(std::make_unique<FontLibraryState>()),
      resources(std::make_unique<ResourcesState>()),
      tweens(std::make_unique<tween::TweenManager>()),
      pointer(std::make_unique<PointerState>()),
      mainLoop(std::make_unique<MainLoopState>()),
      world(std::make_unique<WorldState>()) {
  if (current != nullptr) {
    std::fputs("engine: an engine context already exists; make one at a time\n", stderr);
    std::abort();
  }
  current = this;
  tween::TweenManager::SetInstance(tweens.get());
}

// Whatever is released may still call the facades, so this context stays current until
// the end and each step leaves its state empty but in place.
EngineContext::~EngineContext() {
  // The scene first: components hear OnDisable and OnDestroy while what those hooks reach
  // (tweens, sounds, sprites, preferences, the log) still works. Routines end with it.
  ReleaseWorld();
  // Tweens next: their setters and callbacks point into the scene that just went.
  tween::TweenManager::SetInstance(nullptr);
  tweens.reset();
  // Web transfers: the worker thread logs, and its TLS library cleans itself up at exit.
  WebRequests::Shutdown();
  // Assets and fonts before the devices: a texture gives its copy back to the renderer.
  Resources::UnloadAll();
  FontLibrary::CloseAll();
  // The devices, once nothing holds on to them.
  Renderer::Shutdown();
  AudioSystem::Shutdown();
  // Last, as everything above may still store a preference or log a line.
  Prefs::Close();
  log->sinks.clear();
  current = nullptr;
}

void EngineContext::NoCurrentContext() {
  std::fputs(
      "engine: the engine was used with no engine context; a program or test makes an "
      "engine::EngineContext before its first use of the engine and keeps it until its last\n",
      stderr);
  std::abort();
}

}  // namespace engine
