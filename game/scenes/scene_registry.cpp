/*
 * Gives the engine a name and a build function for the gameplay, start and main menu scenes, then
 * has the reward prompt, in-house ad and tutorial layouts register themselves. A scene must be
 * registered before it is loaded by name.
 */
#include "game/scenes/scene_registry.h"

#include "game/scenes/ads/in_house_ad_layouts.h"
#include "game/scenes/ads/reward_prompt_layouts.h"
#include "game/scenes/gameplay/gameplay_scene.h"
#include "game/scenes/main_menu/main_menu_scene.h"
#include "game/scenes/start/start_scene.h"
#include "game/scenes/tutorial/tutorial_canvas_layout.h"
#include "platform/engine/core/world.h"

void RegisterGameScenes() {
  engine::World::RegisterScene(GameplayScene::kName, GameplayScene::Build);
  engine::World::RegisterScene(StartScene::kName, StartScene::Build);
  engine::World::RegisterScene(MainMenuScene::kName, MainMenuScene::Build);
  RewardPromptLayouts::Register();
  InHouseAdLayouts::Register();
  TutorialCanvasLayout::Register();
}
