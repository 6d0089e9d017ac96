#pragma once

/// The scene that plays one level: the session's current level of its current theme.
class GameplayScene {
 public:
  static constexpr const char* kName = "Gameplay";
  static void Build();
};
