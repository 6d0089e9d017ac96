#pragma once

/// The main menu: the title screen with the intro clip, the theme and level choice, the
/// sticker book, the popups, the scene fader and the connectivity notice.
class MainMenuScene {
 public:
  static constexpr const char* kName = "MainMenu";
  static void Build();
};
