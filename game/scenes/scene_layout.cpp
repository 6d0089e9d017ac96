#include "game/scenes/scene_layout.h"

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

engine::SceneObject* SceneLayout::Place(const std::string& name, engine::SceneObject* parent,
                                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::SceneObject* object = engine::World::CreateUIObject(name, parent);
  object->Rect().anchorMin = object->Rect().anchorMax = anchor;
  object->Rect().anchoredPosition = position;
  object->Rect().sizeDelta = size;
  return object;
}

engine::SceneObject* SceneLayout::Centred(const std::string& name, engine::SceneObject* parent,
                                          engine::Vec2 position, engine::Vec2 size) {
  return Place(name, parent, {0.5f, 0.5f}, position, size);
}

engine::SceneObject* SceneLayout::FullScreen(const std::string& name, engine::SceneObject* parent,
                                             float margin) {
  engine::SceneObject* object = engine::World::CreateUIObject(name, parent);
  object->Rect().anchorMin = {0, 0};
  object->Rect().anchorMax = {1, 1};
  object->Rect().sizeDelta = {2 * margin, 2 * margin};
  return object;
}

engine::Image* SceneLayout::AddImage(engine::SceneObject* object, engine::Sprite* sprite,
                                     engine::Color color) {
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  image->preserveAspect = sprite != nullptr;
  return image;
}

engine::Button* SceneLayout::AddButton(engine::SceneObject* object, engine::Sprite* sprite) {
  AddImage(object, sprite);
  return object->AddComponent<engine::Button>();
}

engine::Sprite* SceneLayout::UISprite(const std::string& file) {
  const std::string path = "Sprites/UI/" + file;
  engine::Sprite* sprite = engine::Resources::Load<engine::Sprite>(path);
  if (!sprite) engine::Log::Warning("Scene layout: no sprite " + path);
  return sprite;
}
