// The bare SDL2 drawing floor the engine's benchmarks compare against: 200 textured
// 128 x 128 sprites with alpha at 1280 x 720 on SDL's software renderer, with no
// engine in between, and the per-frame measuring both sides share.
#pragma once

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kFloorSprites = 200;
constexpr int kFloorSpriteSize = 128;
constexpr int kFloorWidth = 1280;
constexpr int kFloorHeight = 720;

/// A soft round blob, so blending does real work on every pixel.
inline std::vector<uint8_t> SpritePixels() {
  const int size = kFloorSpriteSize;
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x - 63.5f, y - 63.5f) / 64.0f;
      uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
      p[0] = static_cast<uint8_t>(255 * (1 - d * 0.5f)), p[1] = 160,
      p[2] = static_cast<uint8_t>(90 + 100 * d);
      p[3] = static_cast<uint8_t>(d < 1 ? 220 : 0);
    }
  }
  return pixels;
}

/// Where sprite `i` stands in frame `frame`, in pixels from the top left.
inline SDL_FRect SpriteRect(int i, int frame) {
  return {static_cast<float>((i * 53 + frame) % (kFloorWidth - kFloorSpriteSize)),
          static_cast<float>((i * 29) % (kFloorHeight - kFloorSpriteSize)), kFloorSpriteSize,
          kFloorSpriteSize};
}

inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct LoopResult {
  double fps = 0;
  double cpuMsPerFrame = 0;
  double worstMs = 0;  // the slowest single frame, wall clock
};

/// Runs `frame(i)` 20 times to warm up, then `frames` times on the clock.
template <typename F>
LoopResult Measure(int frames, F&& frame) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < 20; ++i) frame(i);
  LoopResult result;
  const auto start = Clock::now();
  const double cpu = CpuSeconds();
  for (int i = 0; i < frames; ++i) {
    const auto before = Clock::now();
    frame(i);
    result.worstMs =
        std::max(result.worstMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  result.fps = frames / wall;
  result.cpuMsPerFrame = (CpuSeconds() - cpu) * 1000.0 / frames;
  return result;
}

/// The floor itself: offscreen when `headless`, else in a window (needs a display).
inline LoopResult BareSdlSprites(bool headless, int frames) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kFloorWidth, kFloorHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
  } else {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bare", 0, 0, kFloorWidth, kFloorHeight, 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  std::vector<uint8_t> pixels = SpritePixels();
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           kFloorSpriteSize, kFloorSpriteSize);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kFloorSpriteSize * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  LoopResult result = Measure(frames, [&](int frame) {
    SDL_Event e;
    while (!headless && SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 80, 120, 200, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kFloorSprites; ++i) {
      SDL_FRect dst = SpriteRect(i, frame);
      SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
  });
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  return result;
}

}  // namespace bench
