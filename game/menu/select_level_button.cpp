/*
 * Binds one button to a level and starts that level on a press. The binding arrives through a
 * GameManager event, which sets the thumbnail and visibility; the press then hands the level to
 * the session and asks the SceneFader for "Gameplay".
 */
#include "game/menu/select_level_button.h"

#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/menu/scene_fader.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

void SelectLevelButton::OnCreate() {
  Listen(GameManager::OnShowSelectLevelButton, &SelectLevelButton::SetupButton);
}

void SelectLevelButton::OnStart() {
  if (auto* button = GetComponent<engine::Button>())
    Listen(button->onClick, &SelectLevelButton::ShowGameplay);
}

void SelectLevelButton::SetupButton(engine::SceneObject* button, Level* level, bool isActive) {
  if (button != Owner() || !level) return;
  thislevel = level;
  Owner()->name = level->name;
  levelImage = GetComponent<engine::Image>();
  if (levelImage) {
    // Only a stored value of exactly 1 counts as won; any other shows the gray thumbnail.
    bool won = DataManager::GetPlayedLevel(level->name) == 1;
    levelImage->sprite = won ? level->levelThumbnail : level->levelGrayThumbnail;
  }
  Owner()->SetActive(isActive);
}

void SelectLevelButton::ShowGameplay() {
  AudioManager::PlayButtonSFX();
  if (GameManager* session = GameManager::Instance()) {
    // The id is the button's place among its siblings, so reordering the buttons changes it.
    session->currentLevelId = Owner()->SiblingIndex();
    // Set before the fade is asked for, since QuizGameController reads it as the new scene starts.
    session->currentLevel = thislevel;
  }
  if (SceneFader* fader = SceneFader::Instance()) {
    fader->FadeTo("Gameplay");
  } else {
    engine::Log::Warning("SelectLevelButton: no scene fader to take the level to Gameplay");
  }
  AudioManager::StopMainMenuBGM();
  AudioManager::PlayGameplayBGM();
}
