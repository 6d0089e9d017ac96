/*
 * Set stores the choice in static fields and Apply later copies it into a session without a theme,
 * so Set must run before that Apply to have any effect.
 */
#include "game/scenes/developer_start.h"

#include "game/core/game_manager.h"
#include "game/core/theme.h"
#include "platform/engine/core/log.h"
#include "platform/engine/resources/resources.h"

namespace {

Theme* LoadTheme(const std::string& name) {
  return engine::Resources::Load<Theme>("ThemesData/" + name);
}

}  // namespace

void DeveloperStart::Set(const std::string& name, int index) {
  themeName = name.empty() ? kDefaultTheme : name;
  levelIndex = index < 0 ? 0 : index;
}

void DeveloperStart::Apply(GameManager& session) {
  if (session.currentTheme) return;
  Theme* theme = LoadTheme(themeName);
  int index = levelIndex;
  if (!theme) {
    engine::Log::Error("DeveloperStart: no theme '" + themeName + "'; playing " + kDefaultTheme);
    theme = LoadTheme(kDefaultTheme);
    // The stored index was meant for the missing theme, so it is not carried over to the default
    // one.
    index = 0;
  }
  if (!theme) return;
  if (index >= static_cast<int>(theme->levels.size())) {
    engine::Log::Error("DeveloperStart: theme '" + theme->name + "' has no level " + std::to_string(index) +
                       "; playing its first");
    index = 0;
  }
  // With no levels even index 0 is out of range; returning before the assignments leaves the
  // session untouched instead of half filled.
  if (theme->levels.empty()) {
    engine::Log::Error("DeveloperStart: theme '" + theme->name + "' has no levels");
    return;
  }
  session.currentTheme = theme;
  session.currentLevelId = index;
  session.currentLevel = theme->levels[static_cast<size_t>(index)];
}
