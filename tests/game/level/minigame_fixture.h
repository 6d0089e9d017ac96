#pragma once

#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "game/scenes/gameplay/minigame_layouts.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/template.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/runtime/main_loop.h"
#include "tests/support/world_fixture.h"

/// A gameplay canvas on a 1280 x 720 screen with a session whose theme and level the
/// test fills in before building a step. Listeners added through Listen are removed at
/// the end, so no test leaks into the next through the static events.
class MinigameTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Random::Seed(7);
    engine::MainLoop::InstallSystems();
    engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    canvas = engine::World::CreateUIObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    manager = engine::World::CreateObject("GameManager")->AddComponent<GameManager>();
    theme.name = "Animals";
    level.name = "Cat";
    manager->currentTheme = &theme;
    manager->currentLevel = &level;
  }

  void TearDown() override {
    subscriptions.clear();
    WorldTest::TearDown();
  }

  template <typename... Args, typename F>
  void Listen(engine::Event<Args...>& event, F&& listener) {
    subscriptions.push_back(event.Subscribe(std::forward<F>(listener)));
  }

  /// Builds a step as the scene does: its components wake once the whole step exists.
  /// A step laid out as on a 16:9 window.
  engine::SceneObject* Build(engine::SceneObject* (*builder)(engine::SceneObject*, const PlayLayout&)) {
    const PlayLayout layout = PlayLayout::For({1920, 1080}, false);
    return engine::World::Instantiate(
        engine::Template{"step",
                         [builder, layout](engine::SceneObject* parent) { return builder(parent, layout); }},
        canvas);
  }

  /// Seconds on the simulated game clock.
  static double Now() { return engine::Time::TimeSinceStart(); }

  static engine::Vec2 ScreenPointOf(const engine::SceneObject* object) {
    return engine::Camera::Main()->WorldToScreenPoint(object->Position());
  }
  static engine::Vec2 ScreenPointOf(engine::Vec3 world) {
    return engine::Camera::Main()->WorldToScreenPoint(world);
  }

  static void Press(engine::Vec2 screen) {
    engine::Input::FeedPointerDown(screen);
    Step();
  }
  static void Release(engine::Vec2 screen) {
    engine::Input::FeedPointerUp(screen);
    Step();
  }
  static void Tap(const engine::SceneObject* object) {
    const engine::Vec2 at = ScreenPointOf(object);
    Press(at);
    Release(at);
  }

  engine::SceneObject* canvas = nullptr;
  GameManager* manager = nullptr;
  Theme theme;
  Level level;
  std::vector<engine::Subscription> subscriptions;
};
