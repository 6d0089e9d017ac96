#pragma once

#include <vector>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class Theme;

// Builders for the main menu's screens. Each builds under the canvas `parent` (or as a
// root, for the ones with a canvas of their own), adds the screen's controller and
// returns the object the main menu needs to know. Sizes are canvas units: 1080 high, as
// wide as the screen's aspect ratio makes it (1440 at 4:3, 2520 at 21:9).

/// The title screen "titleScreen": background, planets, rocket and Pimbo with their idle
/// motion, and the play button, which it returns.
engine::Button* BuildTitleScreen(engine::SceneObject* parent);
/// The theme panel "selectThemePanel" with one button per theme, named after the theme;
/// `firstTheme` is the big button's theme until one is chosen.
void BuildThemeSelection(engine::SceneObject* parent, const std::vector<Theme*>& themes, Theme* firstTheme);
/// The level panel; returns its object "selectLevelPanel" (hidden).
engine::SceneObject* BuildLevelSelection(engine::SceneObject* parent);
/// The "no video" popup "popupPanel" (hidden).
void BuildPopup(engine::SceneObject* parent);
/// The intro clip "introVideoPlayerGO" (inactive) in a canvas drawn over the menu.
engine::SceneObject* BuildIntroVideo();
/// The scene fader "sceneFader" (inactive, opaque) in a canvas over everything but the notice.
engine::SceneObject* BuildSceneFader();
/// The connectivity notice "InternetCheckerCanvas", over everything, kept across scene loads.
void BuildInternetChecker();
