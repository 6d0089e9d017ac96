#include "game/scenes/start/start_scene.h"

#include "game/ads/bootstrap.h"
#include "game/analytics/first_scene_init.h"
#include "game/core/first_scene.h"
#include "game/scenes/scene_layout.h"
#include "game/scenes/session_objects.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

using engine::World;

void StartScene::Build() {
  SceneLayout::AddMainCamera({0.04f, 0.05f, 0.12f, 1});
  // The start-up waits for the services' check, which may answer after the menu has
  // opened: its object is kept so the wait goes on, and the menu is loaded by FirstScene.
  engine::SceneObject* startUp = World::CreateObject("FirstSceneInit");
  startUp->DontDestroyOnLoad();
  startUp->AddComponent<JVT::Common::FirstSceneInit>();
  World::CreateObject("Bootstrap")->AddComponent<JVT::Ads::Bootstrap>();
  SessionObjects::Build();
  World::CreateObject("FirstScene")->AddComponent<FirstScene>();
}
