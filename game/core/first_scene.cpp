/*
 * Hands control to the MainMenu scene as soon as it starts.
 */
#include "game/core/first_scene.h"

#include "platform/engine/core/world.h"

void FirstScene::OnStart() {
  engine::World::LoadScene("MainMenu");
}
