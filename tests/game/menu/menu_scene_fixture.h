#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/core/theme.h"
#include "game/scenes/main_menu/main_menu_scene.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "platform/services/reachability.h"
#include "tests/support/world_fixture.h"

/// The real main menu, built from the built content, on the simulated clock. What the
/// sound channels did and what the log said are kept, in order, in `heard`.
class MenuSceneTest : public engine::WorldTest {
 protected:
  // Frames of slack around a moment: a sequence starts on the frame after the one it is built in.
  static constexpr double kSlack = 3.0 / 60.0;

  void SetUp() override {
    WorldTest::SetUp();
    engine::MainLoop::InstallSystems();
    engine::Resources::SetContentRoot(PIMBO_BINARY_DIR "/content");
    engine::Prefs::SetInt("Animals", 1);
    engine::Screen::SetSize(1920, 1080);
    services::Reachability::SetOverride(true);
    engine::AudioSystem::Device().SetRecorder(
        [this](const engine::AudioEvent& e) {
          if (e.kind == engine::AudioEventKind::Play) heard.push_back("play " + e.name);
          if (e.kind == engine::AudioEventKind::Stop) heard.push_back("stop " + e.name);
          soundTimes.push_back(e.time);
        },
        [] { return engine::Time::UnscaledTime(); });
    logSink =
        engine::Log::AddSink([this](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    engine::World::RegisterScene(MainMenuScene::kName, MainMenuScene::Build);
    engine::World::RegisterScene("Gameplay", [] {});
    engine::World::RegisterScene("Elsewhere", [] {});
  }
  void TearDown() override {
    engine::Log::RemoveSink(logSink);
    engine::AudioSystem::Device().SetRecorder({}, {});
    services::Reachability::SetOverride(std::nullopt);
    WorldTest::TearDown();
  }

  /// Loads the main menu and lets its first frames run.
  void OpenMenu() {
    engine::World::LoadScene(MainMenuScene::kName);
    Step(2);
    heard.clear();
  }
  /// Loads the main menu and skips its intro clip with a key, so the title screen takes taps.
  void OpenTitle() {
    OpenMenu();
    engine::Input::FeedKey("space");
    Step();
    heard.clear();
  }
  /// As if the player came back from a level of `theme`.
  void ReturnFromLevel(const char* theme) {
    OpenMenu();
    GameManager* session = GameManager::Instance();
    session->isFirstInitMainMenu = false;
    session->isFirstInitThemeGameplay = false;
    session->currentTheme = ThemeNamed(theme);
    OpenMenu();
  }

  static Theme* ThemeNamed(const std::string& name) {
    return engine::Resources::Load<Theme>("ThemesData/" + name + ".theme.json");
  }
  static engine::SceneObject* Object(const std::string& path) {
    engine::SceneObject* object = engine::World::FindAny(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  template <typename T>
  static T* Get(const std::string& path) {
    engine::SceneObject* object = Object(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static bool Shown(const std::string& path) {
    engine::SceneObject* object = Object(path);
    return object && object->ActiveInHierarchy();
  }
  /// A finger's press and release on the object's pivot.
  static void Tap(const std::string& path) {
    engine::SceneObject* object = Object(path);
    if (!object) return;
    engine::Vec2 at = engine::Camera::Main()->WorldToScreenPoint(object->Position());
    engine::Input::FeedPointerDown(at);
    Step();
    engine::Input::FeedPointerUp(at);
    Step();
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : logged) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> heard;
  std::vector<double> soundTimes;
  std::vector<std::string> logged;
  engine::Log::SinkId logSink{};
};
