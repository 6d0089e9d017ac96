#include "game/scenes/main_menu/sticker_book_layout.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

using engine::SceneObject;
using engine::World;

SceneObject* BuildStickerBook(SceneObject* parent) {
  SceneObject* panel = World::CreateUIObject("collectionPanel", parent);
  panel->SetActive(false);
  return panel;
}
