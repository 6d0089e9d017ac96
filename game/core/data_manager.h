#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/component.h"

/// The player's progress in the preference store. Values are 1 for yes; an absent key
/// reads 0. Theme keys and level-played keys are bare asset names in one key space.
class DataManager : public engine::Component {
 public:
  static int GetUnlockedTheme(std::string_view theme);
  static void SetUnlockedTheme(std::string_view theme);
  /// 1 once the level has reached its win screen.
  static int GetPlayedLevel(std::string_view level);
  static void SetPlayedLevel(std::string_view level);
  /// 1 once a level of its theme's locked list has been opened.
  static int GetUnlockedLevel(std::string_view level);
  static void SetUnlockedLevel(std::string_view level);
  static int GetUnlockedSticker(std::string_view stickerName);
  static void SetUnlockedSticker(std::string_view stickerName);
  /// Unlocks "Animals" when its key is absent.
  static void SetDefaultData();
  static void SetUnlockAllAdsTheme();
  /// Opens every theme, each the way a watched rewarded video opens one.
  static void SetUnlockedAllThemes();
  /// Locks every theme again but "Animals", which is open from the start.
  static void LockAllThemes();
  static bool AreAllThemesUnlocked();
  /// Forgets which themes are open and which levels were played or opened; won stickers stay.
  static void ResetToDefaultData();

  static std::string UnlockedLevelKey(std::string_view level);
  static std::string UnlockedStickerKey(std::string_view stickerName);

  void OnStart() override;
};
