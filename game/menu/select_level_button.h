#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine
class Level;

/// One button of the level panel: shows its level's thumbnail, coloured once the level
/// was won, and starts the level when pressed.
class SelectLevelButton : public engine::Component {
 public:
  Level* thislevel = nullptr;
  engine::Ref<engine::Image> levelImage;

  void OnCreate() override;
  void OnStart() override;

  /// Every button hears every call; only the one whose object it is takes it up.
  void SetupButton(engine::SceneObject* button, Level* level, bool isActive);
  void ShowGameplay();
};
