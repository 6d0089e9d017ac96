/*
 * Sets up the camera and the session first, then builds the menu's screens under one shared
 * canvas, while the intro video, fader and connectivity notice get no parent from here. The themes
 * are loaded once and feed both the theme and level selection. Controls and panels returned by the
 * builders are wired into the menu component created before them.
 */
#include "game/scenes/main_menu/main_menu_scene.h"

#include <algorithm>
#include <vector>

#include "game/analytics/main_menu_logging_behaviour.h"
#include "game/core/game_manager.h"
#include "game/core/theme.h"
#include "game/menu/main_menu_panel.h"
#include "game/scenes/main_menu/menu_layouts.h"
#include "game/scenes/main_menu/sticker_book_layout.h"
#include "game/scenes/scene_layout.h"
#include "game/scenes/session_objects.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"

using engine::SceneObject;
using engine::World;

namespace {

constexpr const char* kFirstTheme = "Animals";

// Skips null entries. When no name matches, it logs a warning and falls back to the first entry,
// which can itself be null; an empty list gives null.
Theme* FindTheme(const std::vector<Theme*>& themes, const char* name) {
  for (Theme* theme : themes) {
    if (theme && theme->name == name) return theme;
  }
  engine::Log::Warning(std::string("Main menu: no theme ") + name);
  return themes.empty() ? nullptr : themes.front();
}

}  // namespace

void MainMenuScene::Build() {
  SceneLayout::AddMainCamera({0.16f, 0.13f, 0.36f, 1});
  // A run started here for development has no start scene to bring the session.
  if (!GameManager::Instance()) SessionObjects::Build();

  std::vector<Theme*> themes = engine::Resources::LoadAll<Theme>("ThemesData/");
  SceneObject* canvas = World::CreateUIObject("Canvas");
  canvas->AddComponent<engine::Canvas>();

  auto* menu = World::CreateObject("MainMenuPanel")->AddComponent<MainMenuPanel>();
  World::CreateObject("MainMenuLoggingBehaviour")->AddComponent<MainMenuLoggingBehaviour>();
  menu->playButton = BuildTitleScreen(canvas);
  BuildThemeSelection(canvas, themes, FindTheme(themes, kFirstTheme));
  // One level grid serves every theme, so it is sized for the longest: themes with 6, 10 and 8
  // levels give 10.
  size_t mostLevels = 0;
  for (const Theme* theme : themes) {
    if (theme) mostLevels = std::max(mostLevels, theme->levels.size());
  }
  menu->selectLevelPanel = BuildLevelSelection(canvas, static_cast<int>(mostLevels));
  BuildStickerBook(canvas);
  BuildPopup(canvas);
  menu->introVideoPlayerGO = BuildIntroVideo();
  menu->sceneFader = BuildSceneFader();
  BuildInternetChecker();
}
