#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
}

/// Keeps the title screen's decorations moving, back and forth for as long as the scene lives.
/// The moves are in each decoration's parent's frame, so a layout that places the parents
/// anew when the window changes shape carries the motion along; the distances are world units.
class MainMenuAnimation : public engine::Component {
 public:
  /// Bobs up and down.
  engine::Ref<engine::SceneObject> planet1;
  /// Rocks about its axis.
  engine::Ref<engine::SceneObject> planet2;
  /// Drifts diagonally.
  engine::Ref<engine::SceneObject> rocket;
  /// Rocks slowly.
  engine::Ref<engine::SceneObject> pimbo;
  /// Positions in their parents when the component was created.
  engine::Vec3 planet1StartPos;
  engine::Vec3 rocketStartPos;

  void OnCreate() override;
  void OnStart() override;
};
