#pragma once

// The renderer's state, held by the engine context. Engine-internal.
#include <cstdint>
#include <filesystem>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

struct RendererState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* offscreen = nullptr;
  uint64_t generation = 0;
  std::filesystem::path pendingScreenshot;
  bool drawOnRequestOnly = false;
};

}  // namespace engine
