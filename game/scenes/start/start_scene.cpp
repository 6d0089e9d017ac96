#include "game/scenes/start/start_scene.h"

#include "game/ads/bootstrap.h"
#include "game/common/first_scene_init.h"
#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/first_scene.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

using engine::World;

void StartScene::BuildSession() {
  World::CreateObject("GameManager")->AddComponent<GameManager>()->LoadSharedSprites();
  auto* audio = World::CreateObject("AudioManager")->AddComponent<AudioManager>();
  if (!AudioManager::Instance()) audio->sounds = AudioManager::LoadSounds();
  World::CreateObject("DataManager")->AddComponent<DataManager>();
}

void StartScene::Build() {
  World::CreateObject("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = {0.04f, 0.05f, 0.12f,
                                                                                         1};
  // The start-up waits for the services' check, which may answer after the menu has
  // opened: its object is kept so the wait goes on, and the menu is loaded by FirstScene.
  engine::SceneObject* startUp = World::CreateObject("FirstSceneInit");
  startUp->DontDestroyOnLoad();
  startUp->AddComponent<JVT::Common::FirstSceneInit>();
  World::CreateObject("Bootstrap")->AddComponent<JVT::Ads::Bootstrap>();
  BuildSession();
  World::CreateObject("FirstScene")->AddComponent<FirstScene>();
}
