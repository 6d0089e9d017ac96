#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

/// Chooses how the main menu opens: the title screen with the intro video on the first
/// visit of a run, the current theme's level choice when the player is back from a level.
class MainMenuPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> selectLevelPanel;
  /// Inactive until this panel switches it on.
  engine::Ref<engine::SceneObject> sceneFader;
  /// Inactive until this panel switches it on.
  engine::Ref<engine::SceneObject> introVideoPlayerGO;
  engine::Ref<engine::Button> playButton;

  void OnCreate() override;
  void OnStart() override;

  void ShowSelectThemePanel();
  void PlayButtonSFX();
};
