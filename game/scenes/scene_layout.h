#pragma once

#include <string>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

/// The building blocks every scene's layout is made of, in canvas units.
class SceneLayout {
 public:
  /// How every scene's camera follows the window: the 16:9 reference shown whole where the
  /// window allows, and never fewer pixels per canvas unit than at 1280 x 720, so no button
  /// is ever smaller on screen than it is there. A smaller or squarer window shows fewer
  /// canvas units (1200 x 900 at 800 x 600), a portrait one more of them upwards (1080 x 1920
  /// at 720 x 1280), and the layouts rearrange themselves for what there is.
  static constexpr engine::ViewFit kViewFit{{10 * 16.0f / 9, 10}, 72};
  /// Canvas units per world unit (1080 over the camera's 10).
  static constexpr float kUnitsPerWorldUnit = 108;
  /// The size of the wide backgrounds: the title's and a level's sky (the level choice's
  /// and the sticker book's pictures are 16:9).
  static constexpr engine::Vec2 kBackgroundPicture{2560, 1080};
  /// The gap every screen keeps between its buttons and the window's edges.
  static constexpr float kEdgeMargin = 40;

  /// The scene's "Main Camera", fitted to the window.
  static engine::Camera* AddMainCamera(engine::Color background);
  /// The canvases' size in canvas units for the window as it is now. Builders use it before
  /// the scene's camera is awake.
  static engine::Vec2 CanvasSize();
  static bool IsPortrait(engine::Vec2 canvasSize) { return canvasSize.y > canvasSize.x; }
  /// The size of a picture scaled to cover `area`, cropped rather than squashed.
  static engine::Vec2 CoverSize(engine::Vec2 picture, engine::Vec2 area);

  /// A UI object whose centre sits `position` away from the `anchor` point of its parent.
  static engine::SceneObject* Place(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size);
  /// Moves an object made by Place: its centre `position` away from the parent's `anchor` point.
  static void Move(engine::SceneObject* object, engine::Vec2 anchor, engine::Vec2 position,
                   engine::Vec2 size);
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
