#pragma once

#include <string>

#include "game/parents/parental_gate.h"
#include "game/parents/parents_panel.h"
#include "game/stickers/local_data_manager.h"
#include "platform/engine/device/application.h"
#include "tests/game/menu/menu_scene_fixture.h"
#include "tests/support/temp_folder.h"

/// The main menu's title screen, past its intro clip, with the run's parents' area; what
/// the game keeps goes to a folder of the test's own.
class ParentsAreaTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    engine::Application::SetPersistentDataPath(folder.path);
    LocalDataManager::Unload();
    OpenTitle();
    // The title screen's music begins a second after the clip: what is heard later is ours.
    StepSeconds(1.1);
    heard.clear();
  }
  void TearDown() override {
    LocalDataManager::Unload();
    engine::Application::SetPersistentDataPath({});
    MenuSceneTest::TearDown();
  }

  static void Answer(const ParentalGate::Question& question) {
    for (int digit : question) Tap("gateDigit" + std::to_string(digit));
  }
  static void OpenParentsArea() {
    ParentsPanel::Open();
    Step();
  }

  engine::TempFolder folder;
};
