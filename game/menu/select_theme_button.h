#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine
class Theme;

/// One theme in the theme selection. The buttons are siblings in the designer's order; a
/// press makes its theme the current one and goes on to that theme's levels.
class SelectThemeButton : public engine::Component {
 public:
  Theme* theme = nullptr;
  engine::Ref<engine::Image> lockImage;
  /// This button was the last one pressed.
  bool isSelected = false;
  /// The button's index among its siblings.
  int themeButtonID = 0;

  /// Open once the theme's unlock key (its asset name) holds 1.
  static bool IsThemeOpen(const Theme& theme);
  /// The lock badge for a theme: one for a theme with levels, another for one without.
  static engine::Sprite* LockBadgeSprite(const Theme& theme);

  void OnCreate() override;
  void OnStart() override;

  /// Shows the theme's lock state: badge and tint.
  void SetupThemeButton();
  /// As SetupThemeButton, and the badge comes back on a theme that was locked again.
  void ShowLockState();
  void ChangeCurrentTheme();
  /// Every button hears every press; id is the pressed button's.
  void ResetThemeButtonStatus(int id);
};
