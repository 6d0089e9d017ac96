// Frames per second and CPU per frame of 200 textured 128 x 128 sprites with
// alpha at 1280 x 720, drawn by the engine and by a bare SDL2 loop doing the same
// work on the same kind of renderer, in one run. Headless always; in a window too
// when a display is there (run it under xvfb-run for that).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bare_sprite_loop.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"

namespace {

using bench::kFloorSprites;
using bench::kFloorSpriteSize;
using bench::LoopResult;

constexpr int kFrames = 300;

LoopResult Ours(bool headless) {
  engine::EngineContext engine;
  engine::Renderer::Init(headless, 1280, 720, "sprites");
  engine::MainLoop::InstallSystems();
  engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
  std::vector<uint8_t> pixels = bench::SpritePixels();
  auto sprite =
      engine::Sprite::Create(engine::Texture::FromPixels(kFloorSpriteSize, kFloorSpriteSize, pixels.data()));
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < kFloorSprites; ++i) {
    engine::SceneObject* o = engine::World::CreateObject("sprite");
    o->AddComponent<engine::SpriteRenderer>()->sprite = sprite.get();
    objects.push_back(o);
  }
  float upp = 10.0f / 720;
  LoopResult r = bench::Measure(kFrames, [&](int frame) {
    if (!headless) engine::MainLoop::PumpWindowEvents();
    for (int i = 0; i < kFloorSprites; ++i) {
      SDL_FRect rect = bench::SpriteRect(i, frame);
      float x = rect.x + rect.w / 2, y = rect.y + rect.h / 2;
      objects[static_cast<size_t>(i)]->SetPosition({(x - 640) * upp, (360 - y) * upp, 0});
    }
    engine::MainLoop::Step(1.0 / 60.0);
  });
  return r;
}

void Report(const char* mode, LoopResult bare, LoopResult ours) {
  std::printf(
      "%-9s bare SDL2: %7.1f fps %6.2f ms CPU/frame | engine: %7.1f fps %6.2f ms CPU/frame | ratio %.2f "
      "(needs >= 0.80)\n",
      mode, bare.fps, bare.cpuMsPerFrame, ours.fps, ours.cpuMsPerFrame, ours.fps / bare.fps);
}

}  // namespace

int main() {
  std::printf("%d sprites of %dx%d with alpha at 1280x720, %d frames each, SDL software renderer\n",
              kFloorSprites, kFloorSpriteSize, kFloorSpriteSize, kFrames);
  Report("headless", bench::BareSdlSprites(true, kFrames), Ours(true));
  if (std::getenv("DISPLAY")) Report("window", bench::BareSdlSprites(false, kFrames), Ours(false));
  return 0;
}
