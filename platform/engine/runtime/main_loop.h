#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/render/renderer.h"

namespace engine {

struct MainLoopOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string title = "Pimbo";
  uint64_t seed = 1;
  /// How a window is drawn; headless runs are always drawn in software.
  RendererChoice renderer = RendererChoice::Auto;
};

/// Starts the engine's systems and runs frames: in a window on the real clock, or
/// headless on a simulated 60 Hz clock as fast as the machine allows (never
/// reading the wall clock, so a run repeats exactly).
class MainLoop {
 public:
  static constexpr double kHeadlessFrame = 1.0 / 60.0;

  /// Opens the window or the offscreen picture, reads the web request settings and
  /// installs the per-frame systems.
  static bool Start(const MainLoopOptions& options);
  /// Installs the per-frame systems (pointer events, tweens, drawing) into the world.
  /// Start calls it.
  static void InstallSystems();
  /// One frame of `delta` seconds: reads input, then runs the world's frame. Headless, it
  /// first waits for the web transfers in flight (WebRequests::BeginFrame), so a run
  /// repeats whatever the network's speed.
  static void Step(double delta);
  /// Windowed: handles the window's events (pointer, keys, F11, resize, focus,
  /// close). False once the window was closed.
  static bool PumpWindowEvents();
  /// Windowed: frames on the real clock at the target frame rate until the window
  /// closes or `keepRunning` answers false.
  static void RunWindowed(const std::function<bool()>& keepRunning = {});
  /// Raises app quit and destroys the scene; the engine context closes the rest as it goes.
  static void Shutdown();
  static bool IsHeadless();
};

}  // namespace engine
