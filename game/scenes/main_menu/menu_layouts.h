#pragma once

#include <vector>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class Theme;

// Builders for the main menu's screens. Each builds under the canvas `parent` (or as a
// root, for the ones with a canvas of their own), adds the screen's controller and
// returns the object the main menu needs to know. Sizes are canvas units; the canvas is as
// many of them as the window shows (SceneLayout::kViewFit), and every screen lays itself out
// again when the window changes shape. The title screen keeps its top-right corner free for
// the parents' button.

/// The title screen "titleScreen": background, planets, rocket and Pimbo with their idle
/// motion, and the play button, which it returns.
engine::Button* BuildTitleScreen(engine::SceneObject* parent);
/// The theme panel "selectThemePanel" with one button per theme, named after the theme;
/// `firstTheme` is the big button's theme until one is chosen.
void BuildThemeSelection(engine::SceneObject* parent, const std::vector<Theme*>& themes, Theme* firstTheme);
/// The level panel, with room for `mostLevels` buttons; returns its object "selectLevelPanel" (hidden).
engine::SceneObject* BuildLevelSelection(engine::SceneObject* parent, int mostLevels);
/// The "no video" popup "popupPanel" (hidden).
void BuildPopup(engine::SceneObject* parent);
/// The intro clip "introVideoPlayerGO" (inactive) in a canvas drawn over the menu.
engine::SceneObject* BuildIntroVideo();
/// The scene fader "sceneFader" (inactive, opaque) in a canvas over everything but the notice.
engine::SceneObject* BuildSceneFader();
/// The connectivity notice "InternetCheckerCanvas", over everything, kept across scene loads.
void BuildInternetChecker();
