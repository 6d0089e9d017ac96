#pragma once

// What the main loop knows of its window, held by the engine context. Engine-internal.
namespace engine {

struct MainLoopState {
  bool headless = true;
  bool minimised = false;
  bool focused = true;
  bool pausedByWindow = false;
};

}  // namespace engine
