#pragma once

// What the program knows of itself, held by the engine context. Engine-internal.
#include <filesystem>

namespace engine {

struct ApplicationState {
  std::filesystem::path persistentDataPath;
  bool persistentDataReady = false;
  int targetFrameRate = 60;
};

}  // namespace engine
