/*
 * Shows the current theme's levels as a grid of buttons. Raising OnShowSelectLevelPanel activates
 * the panel and runs a setup that copies the theme's level lists, pairs levels with buttons by
 * position, and raises OnShowSelectLevelButton for each pair with a flag saying whether the level
 * is open. Once the buttons are settled, the cue animation goes to the first active one whose
 * level is not recorded as played. Going back only deactivates the panel, so its buttons remain
 * for the next show.
 */
#include "game/menu/select_level_panel.h"

#include <algorithm>

#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "game/menu/select_level_button.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

void SelectLevelPanel::OnCreate() {
  Listen(GameManager::OnShowSelectLevelPanel, &SelectLevelPanel::ShowSelectLevelPanel);
}

void SelectLevelPanel::OnStart() {
  if (backButton) Listen(backButton->onClick, &SelectLevelPanel::HideSelectLevelPanel);
  if (collectionButton) Listen(collectionButton->onClick, &SelectLevelPanel::ShowCollectionPanel);
}

void SelectLevelPanel::ShowSelectLevelPanel() {
  if (selectLevelPanel) selectLevelPanel->SetActive(true);
  SetupSelectLevelPanel();
}

void SelectLevelPanel::SetupSelectLevelPanel() {
  GameManager* session = GameManager::Instance();
  Theme* theme = session ? session->currentTheme : nullptr;
  if (!theme) {
    engine::Log::Warning("SelectLevelPanel: no current theme to show");
    return;
  }
  if (!selectLevelButtonsDialogTrans) {
    engine::Log::Warning("SelectLevelPanel: no container for the level buttons");
    return;
  }
  // Both lists must come from the same theme before the loop runs: IsHidden looks for a level's
  // address in lockedLevels, not for its name.
  levels = theme->levels;
  lockedLevels = theme->lockedLevels;
  if (selectLevelBackground) selectLevelBackground->sprite = theme->themeSelectLevelBackground;

  const int count = static_cast<int>(levels.size());
  for (int i = 0; i < count; ++i) {
    // The button is fetched before the level is checked, so a null level still takes up its place.
    // With a null at 2, level 3 still lands on child 3.
    engine::SceneObject* button = ButtonAt(i);
    if (!button || !levels[i]) continue;
    GameManager::OnShowSelectLevelButton.Raise(button, levels[i], !IsHidden(*levels[i]));
  }
  // A theme with fewer levels than the last one leaves buttons over; they show nothing.
  for (int i = count; i < selectLevelButtonsDialogTrans->ChildCount(); ++i)
    selectLevelButtonsDialogTrans->Child(i)->SetActive(false);
  // Comes last because the cue skips inactive buttons, and the loop above has only now switched
  // off the leftover ones.
  CueFirstUnplayedLevel();
}

void SelectLevelPanel::CueFirstUnplayedLevel() {
  if (startHereClip.empty()) return;
  bool cued = false;
  for (engine::SceneObject* button : selectLevelButtonsDialogTrans->Children()) {
    auto* clip = button->GetComponent<engine::Animation>();
    auto* level = button->GetComponent<SelectLevelButton>();
    if (!clip || !level) continue;
    // The null check on thislevel must stay ahead of the lookup that reads its name.
    const bool here = !cued && button->ActiveSelf() && level->thislevel &&
                      DataManager::GetPlayedLevel(level->thislevel->name) != 1;
    if (here) {
      cued = true;
      if (!clip->IsPlaying(startHereClip)) clip->Play(startHereClip);
    } else if (clip->IsPlaying()) {
      clip->Stop(true);
    }
  }
}

// With 5 children and 8 levels, indices 0 to 4 reuse children and 5 to 7 are instantiated. This
// relies on being called with rising indices, since a new button is added to the container rather
// than placed at a given index.
engine::SceneObject* SelectLevelPanel::ButtonAt(int index) {
  engine::SceneObject* container = selectLevelButtonsDialogTrans.Get();
  if (index < container->ChildCount()) return container->Child(index);
  if (!selectLevelButtonPrefab) {
    engine::Log::Warning("SelectLevelPanel: no level button template");
    return nullptr;
  }
  return engine::World::Instantiate(selectLevelButtonPrefab, container);
}

// A level is hidden only if the theme lists it as locked and its stored unlock value is not 1. One
// missing from the list is open whatever is stored.
bool SelectLevelPanel::IsHidden(const Level& level) const {
  bool locked = std::find(lockedLevels.begin(), lockedLevels.end(), &level) != lockedLevels.end();
  return locked && DataManager::GetUnlockedLevel(level.name) != 1;
}

void SelectLevelPanel::HideSelectLevelPanel() {
  AudioManager::PlayButtonSFX();
  if (selectLevelPanel) selectLevelPanel->SetActive(false);
}

void SelectLevelPanel::ShowCollectionPanel() {
  GameManager::OnShowCollectionPanel.Raise();
}
