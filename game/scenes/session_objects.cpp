#include "game/scenes/session_objects.h"

#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/parents/parental_gate.h"
#include "game/scenes/ads/cross_promo_layout.h"
#include "game/scenes/parents/parents_layouts.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

using engine::World;

GameManager* SessionObjects::Build() {
  GameManager* kept = GameManager::Instance();
  auto* created = World::CreateObject("GameManager")->AddComponent<GameManager>();
  created->LoadSharedSprites();
  auto* audio = World::CreateObject("AudioManager")->AddComponent<AudioManager>();
  // Only the manager that will be kept needs its sounds read.
  if (!AudioManager::Instance()) audio->sounds = AudioManager::LoadSounds();
  World::CreateObject("DataManager")->AddComponent<DataManager>();
  // A screen's worth of objects: built once rather than made and thrown away with each scene.
  if (!ParentalGate::Instance()) {
    BuildParentsArea();
    CrossPromoLayout::OfferToParentsArea();
  }
  return kept ? kept : created;
}
