/*
 * Turns placements in canvas units into the engine's anchored rectangles and dresses the objects
 * with images and buttons. No state is kept between calls: each works from the window or its
 * arguments. Place, Centred and Move use the fixed-size form of a rectangle, FullScreen the
 * stretched one, and AddButton builds on AddImage.
 */
#include "game/scenes/scene_layout.h"

#include <algorithm>

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

engine::Camera* SceneLayout::AddMainCamera(engine::Color background) {
  auto* camera = engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
  camera->backgroundColor = background;
  camera->fit = kViewFit;
  return camera;
}

engine::Vec2 SceneLayout::CanvasSize() {
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  const float viewHeight = 2 * kViewFit.HalfHeight(width, height) * kUnitsPerWorldUnit;
  // The height comes from the camera's fit and the width follows the window's shape: at 800 x 600
  // a height of 900 gives 900 * 800 / 600 = 1200.
  return {viewHeight * width / height, viewHeight};
}

engine::Vec2 SceneLayout::CoverSize(engine::Vec2 picture, engine::Vec2 area) {
  // The larger ratio fills both axes; the smaller would leave a gap. A 2560 x 1080 picture over
  // 1200 x 900 has ratios 0.47 and 0.83, and becomes about 2133 x 900.
  const float scale = std::max(area.x / picture.x, area.y / picture.y);
  return picture * scale;
}

engine::SceneObject* SceneLayout::Place(const std::string& name, engine::SceneObject* parent,
                                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::SceneObject* object = engine::World::CreateUIObject(name, parent);
  Move(object, anchor, position, size);
  return object;
}

void SceneLayout::Move(engine::SceneObject* object, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size) {
  // With both anchors at one point, sizeDelta is the size itself and does not follow the parent's.
  object->Rect().anchorMin = object->Rect().anchorMax = anchor;
  object->Rect().anchoredPosition = position;
  object->Rect().sizeDelta = size;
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
  // Stretched anchors make sizeDelta an addition to the parent's size: a margin of 10 adds 20 to
  // each axis.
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
  // A null sprite, as UISprite returns for a missing file, gives a plain white panel.
  AddImage(object, sprite);
  return object->AddComponent<engine::Button>();
}

engine::Sprite* SceneLayout::UISprite(const std::string& file) {
  const std::string path = "Sprites/UI/" + file;
  engine::Sprite* sprite = engine::Resources::Load<engine::Sprite>(path);
  if (!sprite) engine::Log::Warning("Scene layout: no sprite " + path);
  return sprite;
}
