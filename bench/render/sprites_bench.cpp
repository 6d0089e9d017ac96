// Frames per second and CPU per frame of 200 textured 128 x 128 sprites with
// alpha at 1280 x 720, drawn by the engine and by a bare SDL2 loop doing the same
// work on the same kind of renderer, in one run. Headless always; in a window too
// when a display is there (run it under xvfb-run for that).
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/runtime/main_loop.h"

namespace {

constexpr int kSprites = 200;
constexpr int kFrames = 300;
constexpr int kSize = 128;

std::vector<uint8_t> SpritePixels() {
  std::vector<uint8_t> pixels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float d = std::hypot(x - 63.5f, y - 63.5f) / 64.0f;
      uint8_t* p = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = static_cast<uint8_t>(255 * (1 - d * 0.5f)), p[1] = 160,
      p[2] = static_cast<uint8_t>(90 + 100 * d);
      p[3] = static_cast<uint8_t>(d < 1 ? 220 : 0);
    }
  }
  return pixels;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Result {
  double fps, cpuMsPerFrame;
};

template <typename F>
Result Measure(F&& frame) {
  for (int i = 0; i < 20; ++i) frame(i);  // warm up
  auto start = std::chrono::steady_clock::now();
  double cpu = CpuSeconds();
  for (int i = 0; i < kFrames; ++i) frame(i);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {kFrames / wall, (CpuSeconds() - cpu) * 1000.0 / kFrames};
}

Result Bare(bool headless) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
  } else {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bare", 0, 0, 1280, 720, 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  std::vector<uint8_t> pixels = SpritePixels();
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kSize * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Result r = Measure([&](int frame) {
    SDL_Event e;
    while (!headless && SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 80, 120, 200, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kSprites; ++i) {
      SDL_FRect dst{static_cast<float>((i * 53 + frame) % 1152), static_cast<float>((i * 29) % 592), kSize,
                    kSize};
      SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
  });
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  return r;
}

Result Ours(bool headless) {
  engine::World::Reset();
  engine::Renderer::Init(headless, 1280, 720, "sprites");
  engine::MainLoop::InstallSystems();
  engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
  std::vector<uint8_t> pixels = SpritePixels();
  auto sprite = engine::Sprite::Create(engine::Texture::FromPixels(kSize, kSize, pixels.data()));
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < kSprites; ++i) {
    engine::SceneObject* o = engine::World::CreateObject("sprite");
    o->AddComponent<engine::SpriteRenderer>()->sprite = sprite.get();
    objects.push_back(o);
  }
  float upp = 10.0f / 720;
  Result r = Measure([&](int frame) {
    if (!headless) engine::MainLoop::PumpWindowEvents();
    for (int i = 0; i < kSprites; ++i) {
      float x = static_cast<float>((i * 53 + frame) % 1152) + 64, y = static_cast<float>((i * 29) % 592) + 64;
      objects[static_cast<size_t>(i)]->SetPosition({(x - 640) * upp, (360 - y) * upp, 0});
    }
    engine::MainLoop::Step(1.0 / 60.0);
  });
  engine::World::Reset();
  engine::Renderer::Shutdown();
  return r;
}

void Report(const char* mode, Result bare, Result ours) {
  std::printf(
      "%-9s bare SDL2: %7.1f fps %6.2f ms CPU/frame | engine: %7.1f fps %6.2f ms CPU/frame | ratio %.2f "
      "(needs >= 0.80)\n",
      mode, bare.fps, bare.cpuMsPerFrame, ours.fps, ours.cpuMsPerFrame, ours.fps / bare.fps);
}

}  // namespace

int main() {
  std::printf("%d sprites of %dx%d with alpha at 1280x720, %d frames each, SDL software renderer\n", kSprites,
              kSize, kSize, kFrames);
  Report("headless", Bare(true), Ours(true));
  if (std::getenv("DISPLAY")) Report("window", Bare(false), Ours(false));
  return 0;
}
