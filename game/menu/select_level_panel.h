#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/template.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine
class Level;

/// The level panel: one button per level of the current theme on the theme's background,
/// a back button and the sticker-book button. Buttons are made the first time they are
/// needed and reused by position after that.
class SelectLevelPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> selectLevelPanel;
  engine::Ref<engine::Image> selectLevelBackground;
  engine::Ref<engine::Button> backButton;
  /// Holds the level buttons in level order; its layout places them.
  engine::Ref<engine::SceneObject> selectLevelButtonsDialogTrans;
  /// One level button, carrying a SelectLevelButton.
  engine::Template selectLevelButtonPrefab;
  engine::Ref<engine::Button> collectionButton;
  /// The looping clip on a level button that shows a child where to start: played on the
  /// first shown level not yet won, so a row of grey animals never looks like nothing to do.
  std::string startHereClip;
  /// The current theme's levels and locked levels, copied at each setup.
  std::vector<Level*> levels;
  std::vector<Level*> lockedLevels;

  void OnCreate() override;
  void OnStart() override;

  void ShowSelectLevelPanel();
  /// Fills the buttons for the session's current theme.
  void SetupSelectLevelPanel();
  void HideSelectLevelPanel();
  void ShowCollectionPanel();

 private:
  /// The button for level `index`: the container's child there, or a new one from the template.
  engine::SceneObject* ButtonAt(int index);
  bool IsHidden(const Level& level) const;
  void CueFirstUnplayedLevel();
};
