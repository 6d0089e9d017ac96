/*
 * Keeps progress as integer flags in the preference store and holds no state of its own, so a
 * change shows at the next read. Theme and played-level flags use the bare asset name as key;
 * opened levels and won stickers go through key builders that add a prefix. The operations that
 * delete keys walk the themes loaded from ThemesData and finish by opening the first theme again.
 */
#include "game/core/data_manager.h"

#include <vector>

#include "game/core/level.h"
#include "game/core/theme.h"
#include "platform/engine/core/log.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/storage/prefs.h"

namespace {

constexpr std::string_view kFirstTheme = "Animals";

}  // namespace

using engine::Prefs;

int DataManager::GetUnlockedTheme(std::string_view theme) {
  return Prefs::GetInt(theme);
}
void DataManager::SetUnlockedTheme(std::string_view theme) {
  Prefs::SetInt(theme, 1);
}
int DataManager::GetPlayedLevel(std::string_view level) {
  return Prefs::GetInt(level);
}
void DataManager::SetPlayedLevel(std::string_view level) {
  Prefs::SetInt(level, 1);
}
int DataManager::GetUnlockedLevel(std::string_view level) {
  return Prefs::GetInt(UnlockedLevelKey(level));
}
void DataManager::SetUnlockedLevel(std::string_view level) {
  Prefs::SetInt(UnlockedLevelKey(level), 1);
}

int DataManager::GetUnlockedSticker(std::string_view stickerName) {
  return Prefs::GetInt(UnlockedStickerKey(stickerName));
}

void DataManager::SetUnlockedSticker(std::string_view stickerName) {
  Prefs::SetInt(UnlockedStickerKey(stickerName), 1);
}

// Fills only an absent key: a stored 0 stays 0.
void DataManager::SetDefaultData() {
  if (!Prefs::HasKey(kFirstTheme)) Prefs::SetInt(kFirstTheme, 1);
}

// Touches the first theme alone, and unlike SetDefaultData overwrites a stored 0.
void DataManager::SetUnlockAllAdsTheme() {
  Prefs::SetInt(kFirstTheme, 1);
}

void DataManager::SetUnlockedAllThemes() {
  for (Theme* theme : engine::Resources::LoadAll<Theme>("ThemesData")) SetUnlockedTheme(theme->name);
}

void DataManager::LockAllThemes() {
  for (Theme* theme : engine::Resources::LoadAll<Theme>("ThemesData")) Prefs::DeleteKey(theme->name);
  // Must follow the loop, which deletes the first theme's key too; run before it, that theme would
  // end up locked.
  SetDefaultData();
}

// Stops at the first theme whose flag is not exactly 1; with no themes loaded the answer is true.
bool DataManager::AreAllThemesUnlocked() {
  for (Theme* theme : engine::Resources::LoadAll<Theme>("ThemesData")) {
    if (GetUnlockedTheme(theme->name) != 1) return false;
  }
  return true;
}

void DataManager::ResetToDefaultData() {
  for (Theme* theme : engine::Resources::LoadAll<Theme>("ThemesData")) {
    Prefs::DeleteKey(theme->name);
    for (Level* level : theme->levels) {
      if (level == nullptr) continue;
      Prefs::DeleteKey(level->name);
      Prefs::DeleteKey(UnlockedLevelKey(level->name));
    }
  }
  SetDefaultData();
  engine::Log::Debug("Delete Data");
}

// The prefix keeps opened apart from played: level Cat is opened under unlocked_Cat but played
// under Cat.
std::string DataManager::UnlockedLevelKey(std::string_view level) {
  return "unlocked_" + std::string(level);
}

std::string DataManager::UnlockedStickerKey(std::string_view stickerName) {
  return "unlockedSticker_" + std::string(stickerName);
}

// "Animals" is open on every launch, whatever the store says.
void DataManager::OnStart() {
  SetUnlockAllAdsTheme();
  SetDefaultData();
}
