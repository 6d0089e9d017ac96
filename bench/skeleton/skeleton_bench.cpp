// One frame of 100 skeletons of 20 bones each: updating them (advance, pose, world transforms)
// and drawing them, beside drawing the very same quads as 2000 plain sprites in the same run.
// Every bone turns on a Bézier-eased timeline, so the quads are turned as a character's are.
// Drawing is the whole frame (clear, draw, present) on SDL's software renderer at 1280 x 720;
// the empty frame is the floor under both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_player.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 20;
constexpr int kRegion = 24;  // pixels, one region per bone
constexpr float kFrame = 1.0f / 60.0f;

std::vector<uint8_t> RegionPixels(int index) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kRegion * kRegion * 4));
  for (int y = 0; y < kRegion; ++y) {
    for (int x = 0; x < kRegion; ++x) {
      uint8_t* p = &pixels[static_cast<size_t>((y * kRegion + x) * 4)];
      float d = std::hypot(x - 11.5f, y - 11.5f) / 12.0f;
      p[0] = static_cast<uint8_t>(120 + index * 6), p[1] = 140, p[2] = static_cast<uint8_t>(250 - index * 5);
      p[3] = static_cast<uint8_t>(d < 1 ? 230 : 0);
    }
  }
  return pixels;
}

/// The atlas holds the twenty regions side by side.
std::unique_ptr<engine::Sprite> Atlas() {
  const int width = kRegion * kBones;
  std::vector<uint8_t> pixels(static_cast<size_t>(width * kRegion * 4));
  for (int i = 0; i < kBones; ++i) {
    std::vector<uint8_t> region = RegionPixels(i);
    for (int y = 0; y < kRegion; ++y) {
      std::copy_n(&region[static_cast<size_t>(y * kRegion * 4)], kRegion * 4,
                  &pixels[static_cast<size_t>((y * width + i * kRegion) * 4)]);
    }
  }
  return engine::Sprite::Create(engine::Texture::FromPixels(width, kRegion, pixels.data()));
}

/// A curling chain of twenty bones, each with its region, all turning back and forth.
skeleton::SkeletonData ChainData(engine::Sprite* atlas) {
  nlohmann::json json = {{"format", "pimbo-skeleton"}, {"version", 1}};
  json["atlas"] = {{"image", "atlas"}, {"regions", nlohmann::json::object()}};
  json["bones"] = nlohmann::json::array();
  json["slots"] = nlohmann::json::array();
  nlohmann::json skin = nlohmann::json::object();
  nlohmann::json bones = nlohmann::json::object();
  for (int i = 0; i < kBones; ++i) {
    std::string name = "b" + std::to_string(i);
    json["atlas"]["regions"][name] = {i * kRegion, 0, kRegion, kRegion};
    nlohmann::json bone = {{"name", name}};
    if (i > 0) bone.update({{"parent", "b" + std::to_string(i - 1)}, {"x", 16}, {"rotation", 14}});
    json["bones"].push_back(bone);
    json["slots"].push_back({{"name", name}, {"bone", name}, {"attachment", name}});
    skin[name][name] = {{"region", name}};
    bones[name]["rotate"] = {{{"time", 0}, {"angle", -10}, {"curve", {0.42, 0, 0.58, 1}}},
                             {{"time", 0.7}, {"angle", 10}, {"curve", {0.42, 0, 0.58, 1}}},
                             {{"time", 1.4}, {"angle", -10}}};
  }
  json["skins"] = {{"default", skin}};
  json["animations"] = {{"curl", {{"bones", bones}}}};
  return skeleton::SkeletonJson::Read(json, "bench", [atlas](const std::string&) { return atlas; }).Value();
}

void UpdateSkeletons(benchmark::State& state) {
  std::unique_ptr<engine::Sprite> atlas = Atlas();
  skeleton::SkeletonData data = ChainData(atlas.get());
  std::vector<skeleton::SkeletonPlayer> players(kSkeletons);
  for (int i = 0; i < kSkeletons; ++i) {
    players[static_cast<size_t>(i)].SetData(&data);
    players[static_cast<size_t>(i)].GetAnimationState()->SetAnimation(0, "curl", true);
    players[static_cast<size_t>(i)].Advance(0.013f * static_cast<float>(i));
  }
  for (auto _ : state) {
    for (skeleton::SkeletonPlayer& player : players) {
      player.Advance(kFrame);
      player.Pose();
    }
    benchmark::ClobberMemory();
  }
  state.counters["bones"] = kSkeletons * kBones;
}
BENCHMARK(UpdateSkeletons)->Unit(benchmark::kMicrosecond);

/// 100 posed skeletons and the same 2000 quads as sprite renderers, each set under its own root.
class Scene {
 public:
  Scene() {
    engine::Renderer::Init(true, 1280, 720, "skeletons");
    engine::MainLoop::InstallSystems();
    engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    atlas = Atlas();
    data = ChainData(atlas.get());
    for (int i = 0; i < kBones; ++i) {
      std::vector<uint8_t> pixels = RegionPixels(i);
      sprites.push_back(engine::Sprite::Create(engine::Texture::FromPixels(kRegion, kRegion, pixels.data())));
    }
    skeletons = engine::World::CreateObject("Skeletons");
    quads = engine::World::CreateObject("Sprites");
    for (int i = 0; i < kSkeletons; ++i) {
      engine::SceneObject* object = engine::World::CreateObject("Skeleton", skeletons);
      object->SetPosition(
          {-7.5f + 1.6f * static_cast<float>(i % 10), -4.2f + 0.9f * static_cast<float>(i / 10), 0});
      auto* renderer = object->AddComponent<skeleton::SkeletonRenderer>();
      renderer->SetSkeletonData(&data);
      renderer->GetAnimationState()->SetAnimation(0, "curl", true);
      renderer->GetAnimationState()->Update(0.013f * static_cast<float>(i));
      renderer->OnLateUpdate();
      AddSprites(*renderer);
    }
  }

  /// Draws one frame with the chosen sets on.
  void Draw(bool skeletonsOn, bool spritesOn) {
    skeletons->SetActive(skeletonsOn);
    quads->SetActive(spritesOn);
    engine::Renderer::RenderFrame();
  }

 private:
  // A sprite renderer per attachment, standing where the skeleton draws it.
  void AddSprites(const skeleton::SkeletonRenderer& renderer) {
    const skeleton::Skeleton& posed = *renderer.GetSkeleton();
    engine::Affine2 root =
        renderer.Owner()->WorldMatrix() * engine::Affine2{renderer.scale, 0, 0, renderer.scale, 0, 0};
    for (size_t k = 0; k < posed.Slots().size(); ++k) {
      const skeleton::Slot& slot = posed.Slots()[k];
      engine::Affine2 m =
          root * posed.Bones()[static_cast<size_t>(slot.data->bone)].world * slot.attachment->offset;
      engine::SceneObject* object = engine::World::CreateObject("Quad", quads);
      object->SetPosition({m.tx, m.ty, 0});
      object->SetLocalEulerAngles({0, 0, std::atan2(m.b, m.a) * engine::kRadToDeg});
      float sx = std::hypot(m.a, m.b) / 0.01f, sy = (m.a * m.d - m.b * m.c) / std::hypot(m.a, m.b) / 0.01f;
      object->SetLocalScale({sx, sy, 1});
      object->AddComponent<engine::SpriteRenderer>()->sprite = sprites[k].get();
    }
  }

  engine::EngineContext engine;  // first, so it outlives the pictures
  std::unique_ptr<engine::Sprite> atlas;
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  skeleton::SkeletonData data;
  engine::SceneObject* skeletons = nullptr;
  engine::SceneObject* quads = nullptr;
};

void DrawSkeletons(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Draw(true, false);
  state.counters["quads"] = kSkeletons * kBones;
}
BENCHMARK(DrawSkeletons)->Unit(benchmark::kMillisecond);

void DrawSameQuadsAsSprites(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Draw(false, true);
  state.counters["quads"] = kSkeletons * kBones;
}
BENCHMARK(DrawSameQuadsAsSprites)->Unit(benchmark::kMillisecond);

// The floor both share: clearing and presenting a 1280 x 720 frame.
void DrawEmptyFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Draw(false, false);
}
BENCHMARK(DrawEmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
