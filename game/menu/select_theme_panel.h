#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine
class Theme;

/// The theme panel: shown by the play button, hidden by its back button. A chosen theme
/// that is open goes straight on to its levels; a locked one is opened for good by one
/// rewarded video.
class SelectThemePanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> selectThemePanel;
  engine::Ref<engine::Button> backButton;
  /// The big button of the current theme; carries an animation clip played on show.
  engine::Ref<engine::Button> currentThemeButton;
  engine::Ref<engine::Image> currentThemeLockImage;
  /// Starts with the designer's theme, then follows the session's.
  Theme* currentTheme = nullptr;

  void OnCreate() override;
  void OnStart() override;

  /// The argument is ignored.
  void ShowSelectThemePanel(int argument);
  void HideSelectThemePanel();
  /// Takes up the session's theme and goes on to its levels.
  void SetupCurrentTheme(int argument);
  /// Opens the current theme's levels, or offers the rewarded video that unlocks it.
  void ShowSelectLevelPanel();

 private:
  void UnlockCurrentTheme();
};
