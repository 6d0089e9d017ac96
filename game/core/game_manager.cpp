/*
 * Sets up the session object that outlives scene loads. Creation claims the shared instance, fixes
 * the frame rate and touch mode for the whole application, and gathers the stickers. The shared
 * sprites are a separate step: creation does not load them, so those fields stay null until
 * LoadSharedSprites has run.
 */
#include "game/core/game_manager.h"

#include <string>
#include <string_view>

#include "game/core/sticker.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"

namespace {

// Logs the path of a picture that did not load and still returns the null, so the caller can carry
// on with the rest.
engine::Sprite* LoadSharedSprite(std::string_view path) {
  engine::Sprite* sprite = engine::Resources::Load<engine::Sprite>(path);
  if (sprite == nullptr)
    engine::Log::Error("GameManager: shared sprite " + std::string(path) + " is missing");
  return sprite;
}

}  // namespace

bool GameManager::LoadSharedSprites() {
  pointSprite = LoadSharedSprite("Sprites/UI/point_done.png");
  lockAdsSprite = LoadSharedSprite("Sprites/UI/lock_ads.png");
  lockPreSprite = LoadSharedSprite("Sprites/UI/lock_pre.png");
  correctAnsCircleImage = LoadSharedSprite("Sprites/UI/correct_ring.png");
  correctCheckImage = LoadSharedSprite("Sprites/UI/correct_check.png");
  wrongAnsCircleImage = LoadSharedSprite("Sprites/UI/wrong_ring.png");
  wrongCheckImage = LoadSharedSprite("Sprites/UI/wrong_cross.png");
  // Tested only after all seven loads, so one missing picture does not stop the others from
  // loading or being logged.
  return pointSprite && lockAdsSprite && lockPreSprite && correctAnsCircleImage && correctCheckImage &&
         wrongAnsCircleImage && wrongCheckImage;
}

void GameManager::OnCreate() {
  // A scene that holds a GameManager may load again; the first one and its state stay.
  if (!instance) {
    instance = this;
  } else {
    engine::World::Destroy(Owner());
  }
  Owner()->DontDestroyOnLoad();
  engine::Application::SetTargetFrameRate(60);
  // Only the first touch counts: two fingers must not drag two stickers or tap two answers.
  engine::Input::SetMultiTouchEnabled(false);
  // Raw pointers to the loaded assets, gathered once at creation and not refreshed here.
  allSticker = engine::Resources::LoadAll<Sticker>("StickerData/");
}
