#pragma once

#include <string>

class GameManager;

/// The theme and level a run started straight in the Gameplay scene plays (--theme,
/// --level); without them the first level of "Animals".
class DeveloperStart {
 public:
  /// An empty name or a negative index keeps the default.
  static void Set(const std::string& themeName, int levelIndex);
  /// Gives the session the chosen theme and level when it has no theme yet; a theme or level
  /// that does not exist is logged and the first level of "Animals" is played instead.
  static void Apply(GameManager& session);

  static constexpr const char* kDefaultTheme = "Animals";

 private:
  static inline std::string themeName = kDefaultTheme;
  static inline int levelIndex = 0;
};
