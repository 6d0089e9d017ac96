#pragma once

// What the main loop knows of its window, held by the engine context. Engine-internal.
#include "platform/engine/core/event.h"

namespace engine {

struct MainLoopState {
  bool headless = true;
  bool minimised = false;
  bool hidden = false;
  bool focused = true;
  bool pausedByWindow = false;
  Subscription sceneLoaded;
};

}  // namespace engine
