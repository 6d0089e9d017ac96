#pragma once

#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

/// The building blocks every scene's layout is made of, in canvas units.
class SceneLayout {
 public:
  /// A UI object whose centre sits `position` away from the `anchor` point of its parent.
  static engine::SceneObject* Place(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size);
  /// A UI object whose centre sits `position` away from its parent's centre.
  static engine::SceneObject* Centred(const std::string& name, engine::SceneObject* parent,
                                      engine::Vec2 position, engine::Vec2 size);
  /// Covers the parent's rectangle, `margin` canvas units beyond each edge.
  static engine::SceneObject* FullScreen(const std::string& name, engine::SceneObject* parent,
                                         float margin = 0);
  /// A tinted picture that keeps its proportions; with no sprite it is a plain coloured panel.
  static engine::Image* AddImage(engine::SceneObject* object, engine::Sprite* sprite,
                                 engine::Color color = engine::Color::White());
  static engine::Button* AddButton(engine::SceneObject* object, engine::Sprite* sprite);
  /// A picture from Sprites/UI/, or null with a warning when the content lacks it.
  static engine::Sprite* UISprite(const std::string& file);
};
