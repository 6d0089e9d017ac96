#pragma once

// Screenshots read back for comparing, as 8-bit RGBA rows whatever the PNG holds.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace test_support {

/// The picture in `file` as RGBA32, or null when it cannot be read; the caller frees it.
inline SDL_Surface* LoadRgba(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

}  // namespace test_support
