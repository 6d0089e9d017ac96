#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "game/scenes/main_menu/sticker_book_layout.h"
#include "game/stickers/collection_panel.h"
#include "game/stickers/local_data_manager.h"
#include "game/stickers/sticker_controller.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/scroll_rect.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

/// The name of the sticker an object shows; "" when it shows none.
inline std::string NameOf(const engine::SceneObject* sticker) {
  const auto* controller = sticker->GetComponent<StickerController>();
  return controller && controller->thisSticker ? controller->thisSticker->name : "";
}

/// A main-menu canvas holding the sticker book, on a small catalogue: twelve "Animals"
/// stickers A1..A12 (A12 big) and two "Ocean" ones, O1 and O2. Drags go through the
/// pointer, so the event system, the stickers' triggers and the book all take part.
class StickerBookTest : public engine::WorldTest {
 protected:
  using SceneObject = engine::SceneObject;
  using World = engine::World;

  void SetUp() override {
    WorldTest::SetUp();
    engine::MainLoop::InstallSystems();
    engine::Random::Seed(7);
    WriteCatalogue();
    engine::Resources::SetContentRoot(folder.path / "content");
    engine::Application::SetPersistentDataPath(folder.path / "data");
    LocalDataManager::Unload();
    World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    game = World::CreateObject("GameManager")->AddComponent<GameManager>();
    // Long silent sounds: a test sees by its channel that one was played.
    const engine::AudioClip quiet =
        engine::AudioClip::Load(engine::AudioSystem::Device(), SilentWav("quiet.wav").string());
    SceneObject* audioObject = World::CreateObject("AudioManager");
    audioObject->SetActive(false);
    audioObject->AddComponent<AudioManager>()->sounds = {Sound{"Button", quiet}, Sound{"Correct", quiet}};
    audioObject->SetActive(true);
    game->currentTheme = engine::Resources::Load<Theme>("ThemesData/Animals.theme.json");
  }

  void TearDown() override {
    LocalDataManager::Unload();
    WorldTest::TearDown();
  }

  void WriteCatalogue() {
    folder.Write("content/Settings/Data manager.json", R"({"dataFileName": "book"})");
    folder.Write("content/Settings/Dotween manager.json", "{}");
    folder.Write("content/ThemesData/Animals.theme.json", "{}");
    folder.Write("content/ThemesData/Ocean.theme.json", "{}");
    for (int i = 1; i <= 12; ++i) {
      WriteSticker("Animals", "A" + std::to_string(i), i == 12);
    }
    WriteSticker("Ocean", "O1", false);
    WriteSticker("Ocean", "O2", false);
    for (const char* effect : {"StarDrop", "AppleDrop", "BubbleDrop"}) {
      folder.Write(std::string("content/Templates/StickerBook/") + effect + ".particle.json",
                   R"({"bursts": [{"time": 0, "count": 4}], "duration": 1, "lifetime": [1, 1]})");
    }
  }
  void WriteSticker(const std::string& theme, const std::string& name, bool big) {
    folder.Write("content/StickerData/" + theme + "/" + name + ".sticker.json",
                 std::string(R"({"isBigSticker": )") + (big ? "true" : "false") +
                     R"(, "stickerTheme": "ThemesData/)" + theme + R"(.theme.json"})");
  }

  /// Ten seconds of 8 kHz 8-bit mono silence.
  std::filesystem::path SilentWav(const std::string& name) const {
    constexpr uint32_t kBytes = 80000;
    std::string wav = "RIFF";
    auto put = [&wav](uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    put(36 + kBytes, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(8000, 4);
    put(1, 2);
    put(8, 2);
    wav += "data";
    put(kBytes, 4);
    wav.append(kBytes, static_cast<char>(0x80));
    return folder.Write(name, wav);
  }

  /// Gives the record, then builds the book and lets it run its first frame.
  void BuildBook(const std::vector<StickerStatus>& saved = {}) {
    LocalDataManager::Instance()->userData.savedStickerList = saved;
    if (!engine::World::Find("Canvas")) {
      canvas = World::CreateUIObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
    }
    panel = BuildStickerBook(canvas);
    book = panel->GetComponentInParent<CollectionPanel>();
    Step();
  }
  /// Opens the book and waits until the strip's frame has popped in.
  void Open() {
    GameManager::OnShowCollectionPanel.Raise();
    StepSeconds(0.3);
  }
  static void Unlock(std::initializer_list<const char*> names) {
    for (const char* name : names) DataManager::SetUnlockedSticker(name);
  }

  /// World units per canvas unit under the default camera, which the book measures.
  static constexpr float kScale = 10.0f / 1080;
  /// A point in canvas units from the canvas's centre, in world units.
  static engine::Vec3 At(float x, float y) { return {x * kScale, y * kScale, 0}; }
  SceneObject* Board() const { return book->stickerOnBoardParentTrans.Get(); }
  SceneObject* Strip() const { return book->stickerCollectedContentTrans.Get(); }
  static StickerController* ControllerOf(const SceneObject* sticker) {
    return sticker->GetComponent<StickerController>();
  }
  static std::vector<StickerStatus>& Record() {
    return LocalDataManager::Instance()->userData.savedStickerList;
  }
  /// What the file holds now, read back as the next start of the app would.
  static std::vector<StickerStatus> Stored() {
    LocalDataManager::Unload();
    return Record();
  }

  static engine::Vec2 ScreenOf(engine::Vec3 world) {
    return engine::Camera::Main()->WorldToScreenPoint(world);
  }
  /// Presses on the sticker's centre, drags it by way of a midpoint to `to` (world) and lets go.
  static void Drag(const SceneObject* sticker, engine::Vec3 to) {
    const engine::Vec2 from = ScreenOf(sticker->Position());
    const engine::Vec2 end = ScreenOf(to);
    engine::Input::FeedPointerDown(from);
    Step();
    engine::Input::FeedPointerMove((from + end) * 0.5f);
    Step();
    engine::Input::FeedPointerMove(end);
    Step();
    engine::Input::FeedPointerUp(end);
    Step();
  }

  bool SoundPlaying(const char* name) const {
    for (const Sound& sound : AudioManager::Instance()->sounds) {
      if (sound.name == name) return sound.source && sound.source->Channel().IsPlaying();
    }
    return false;
  }

  engine::TempFolder folder;
  GameManager* game = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* panel = nullptr;
  CollectionPanel* book = nullptr;
};
