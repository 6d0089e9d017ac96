#pragma once

#include <memory>

namespace tween {
class TweenManager;
}

namespace engine {

class AudioDevice;
struct ApplicationState;
struct CameraState;
struct DeviceState;
struct FontLibraryState;
struct InputState;
struct LogState;
struct MainLoopState;
struct PointerState;
struct PrefsState;
struct RandomState;
struct RendererState;
struct ResourcesState;
struct ScreenState;
struct TimeState;
struct VideoCodecLibraryState;
struct WebRequestsState;
struct WorldState;

/// Everything the engine keeps while it runs: the world and its scene objects, the clock,
/// input, the screen and its cameras, pointer events, tweens, web requests, the resource cache,
/// fonts, the renderer, the audio device, the video module, the preference store, log sinks,
/// and what the program knows of itself and the machine.
///
/// A program, or a test, makes one and lets it go when done; in between, the engine's static
/// facades (World, Time, Input, Renderer, Resources, Prefs, tween::TweenManager::Instance()...)
/// work on it. Using a facade with no context is a programmer error and stops the program
/// with a message; only the log works without one (see Log). One context at a time, made and
/// let go on the main thread.
class EngineContext {
 public:
  /// Becomes the current context; stops the program when another one is current.
  EngineContext();
  /// Releases everything in a fixed order, the devices after all that holds on to them,
  /// and leaves no context current.
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  /// The current context; stops the program, naming the rule, when there is none.
  static EngineContext& Current() {
    if (current == nullptr) [[unlikely]]
      NoCurrentContext();
    return *current;
  }
  static EngineContext* CurrentOrNull() { return current; }

  // Each module's own state, reached through its facade only.
  std::unique_ptr<LogState> log;
  std::unique_ptr<ApplicationState> application;
  std::unique_ptr<DeviceState> device;
  std::unique_ptr<PrefsState> prefs;
  std::unique_ptr<RandomState> random;
  std::unique_ptr<TimeState> time;
  std::unique_ptr<InputState> input;
  std::unique_ptr<ScreenState> screen;
  std::unique_ptr<CameraState> cameras;
  std::unique_ptr<RendererState> renderer;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<VideoCodecLibraryState> videoCodec;
  std::unique_ptr<WebRequestsState> web;
  std::unique_ptr<FontLibraryState> fonts;
  std::unique_ptr<ResourcesState> resources;
  std::unique_ptr<tween::TweenManager> tweens;
  std::unique_ptr<PointerState> pointer;
  std::unique_ptr<MainLoopState> mainLoop;
  std::unique_ptr<WorldState> world;

 private:
  [[noreturn]] static void NoCurrentContext();

  static inline EngineContext* current = nullptr;
};

}  // namespace engine
