#pragma once

// The screen's size, held by the engine context. Engine-internal.
namespace engine {

struct ScreenState {
  int width = 1280;
  int height = 720;
};

}  // namespace engine
