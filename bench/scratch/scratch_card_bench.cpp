// A whole frame of a scratch card at 1280 x 720, headless: the pointer read, the mask
// rubbed, the changed rectangle copied to the texture and uploaded, and the frame drawn.
// Beside it, the same frame with nobody rubbing (what drawing alone costs); the
// mask-only figures are in scratch_mask_bench.cpp, in the same program.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/ui/image.h"
#include "platform/scratch/scratch_card.h"
#include "platform/scratch/scratch_card_manager.h"

namespace {

using engine::Vec2;

constexpr int kCoverSide = 1024;
constexpr float kCardSide = 1000;  // canvas units, about two thirds of the screen's height
constexpr float kMaskPixel = kCardSide / kCoverSide;
// As in the mask-only benchmark: a 60-pixel brush radius and 40 pixels of travel a frame.
constexpr float kBrushRadius = 60 * kMaskPixel;
constexpr float kPointerStep = 40 * kMaskPixel;

class CardScene {
 public:
  CardScene() {
    engine::Renderer::Init(true, 1280, 720, "");
    engine::MainLoop::InstallSystems();
    std::vector<uint8_t> grey(static_cast<size_t>(kCoverSide) * kCoverSide * 4, 160);
    cover = engine::Sprite::Create(engine::Texture::FromPixels(kCoverSide, kCoverSide, grey.data()));
    engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::SceneObject* canvas = engine::World::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* picture = engine::World::CreateUIObject("Picture", canvas);
    picture->Rect().sizeDelta = {kCardSide, kCardSide};
    picture->AddComponent<engine::Image>()->color = {0.9f, 0.3f, 0.2f, 1};
    card = engine::World::CreateUIObject("Card", canvas);
    card->Rect().sizeDelta = {kCardSide, kCardSide};
    card->AddComponent<engine::Image>();
    manager = engine::World::CreateObject("Set-up")->AddComponent<scratch::ScratchCardManager>();
    manager->brushSize = 2 * kBrushRadius;
    manager->SetCard(card->AddComponent<scratch::ScratchCard>());
    manager->SetScratchSurfaceSprite(cover.get());
    Frame();
  }

  void Frame() {
    engine::Input::BeginFrame();
    engine::World::Frame(engine::MainLoop::kHeadlessFrame);
  }

  // Back and forth across the card, one brush radius lower at each edge, like a child rubbing.
  void RubOneFrame() {
    if (!pressed) {
      engine::Input::FeedPointerDown(Screen(position));
      pressed = true;
    } else {
      position.x += direction * kPointerStep;
      if (position.x < -kCardSide / 2 || position.x > kCardSide / 2) {
        direction = -direction;
        position.y -= kBrushRadius;
        if (position.y < -kCardSide / 2) position.y = kCardSide / 2;
      }
      engine::Input::FeedPointerMove(Screen(position));
    }
    Frame();
  }

  // Stays on a cover that still has grey to rub, as the game does until three quarters are gone.
  float Share() const { return manager->Card()->Progress(); }

  // True when it took one.
  bool FreshCoverWhenMostlyRubbed() {
    if (Share() <= 0.75f) return false;
    engine::Input::FeedPointerUp(Screen(position));
    Frame();
    pressed = false;
    manager->SetScratchSurfaceSprite(cover.get());
    return true;
  }

 private:
  Vec2 Screen(Vec2 local) const {
    Vec2 world = card->WorldMatrix().Apply(local);
    return engine::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
  }

  engine::EngineContext engine;  // first, so it outlives the cover
  std::unique_ptr<engine::Sprite> cover;
  engine::SceneObject* card = nullptr;
  scratch::ScratchCardManager* manager = nullptr;
  Vec2 position{-kCardSide / 2 + kBrushRadius, kCardSide / 2 - kBrushRadius};
  float direction = 1;
  bool pressed = false;
};

void BM_CardRubbingFrame(benchmark::State& state) {
  CardScene scene;
  int covers = 0;
  for (auto _ : state) {
    scene.RubOneFrame();
    state.PauseTiming();
    covers += scene.FreshCoverWhenMostlyRubbed() ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["covers"] = covers;
  state.counters["share"] = scene.Share();
  state.SetLabel("1024 x 1024 cover, 60 px brush, 40 px per frame, whole frame");
}
BENCHMARK(BM_CardRubbingFrame)->Unit(benchmark::kMicrosecond);

void BM_CardIdleFrame(benchmark::State& state) {
  CardScene scene;
  for (auto _ : state) scene.Frame();
  state.SetLabel("the same frame, nobody rubbing");
}
BENCHMARK(BM_CardIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
