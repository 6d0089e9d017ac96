/*
 * Opens the main menu in one of two ways, decided by a flag on the GameManager session. SceneFader
 * clears that flag when it leaves a scene other than "MainMenu", so a return from a level skips
 * the intro, may show an interstitial and goes straight to the level choice.
 */
#include "game/menu/main_menu_panel.h"

#include "game/ads/ads_manager.h"
#include "game/analytics/ga_manager_custom.h"
#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"

namespace {

// A missing session counts as a first visit, which is why OnCreate can use Instance() unchecked
// after its early return.
bool IsFirstVisit() {
  GameManager* session = GameManager::Instance();
  return !session || session->isFirstInitMainMenu;
}

}  // namespace

void MainMenuPanel::OnCreate() {
  if (IsFirstVisit()) return;
  // Back from a level: the next level started shows the theme's arrival again.
  GameManager::Instance()->isFirstInitThemeGameplay = true;
  JVT::Ads::AdsManager* ads = JVT::Ads::AdsManager::Instance();
  if (ads && ads->HasInters()) {
    ads->ShowInterstitial(nullptr);
    GAManagerCustom::Instance()->TrackInternAds();
  }
}

void MainMenuPanel::OnStart() {
  if (playButton) {
    Listen(playButton->onClick, &MainMenuPanel::ShowSelectThemePanel);
    Listen(playButton->onClick, &MainMenuPanel::PlayButtonSFX);
  }
  if (IsFirstVisit()) {
    if (introVideoPlayerGO) introVideoPlayerGO->SetActive(true);
  } else {
    // Switched on before the events below are raised, theme first and then level.
    if (selectLevelPanel) selectLevelPanel->SetActive(true);
    ShowSelectThemePanel();
    GameManager::OnShowSelectLevelPanel.Raise();
  }
  if (sceneFader) sceneFader->SetActive(true);
}

void MainMenuPanel::ShowSelectThemePanel() {
  GameManager::OnShowSelectThemePanel.Raise(0);
}

void MainMenuPanel::PlayButtonSFX() {
  AudioManager::PlayButtonSFX();
}
