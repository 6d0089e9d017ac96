/*
 * Leads from the theme selection to a theme's levels. Both a press on the current theme's button
 * and an OnChangeTheme event end in ShowSelectLevelPanel, which raises the level panel's event for
 * an open theme, offers a rewarded video for a locked one, or raises OnLoadAdsFail when no video
 * is ready. The video's success callback stores the unlock and then opens the levels itself.
 */
#include "game/menu/select_theme_panel.h"

#include "game/ads/ads_manager.h"
#include "game/analytics/ga_manager_custom.h"
#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/theme.h"
#include "game/menu/select_theme_button.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

void SelectThemePanel::OnCreate() {
  Listen(GameManager::OnShowSelectThemePanel, &SelectThemePanel::ShowSelectThemePanel);
  Listen(GameManager::OnChangeTheme, &SelectThemePanel::SetupCurrentTheme);
}

void SelectThemePanel::OnStart() {
  if (currentThemeButton) {
    Listen(currentThemeButton->onClick, &SelectThemePanel::ShowSelectLevelPanel);
    Listen(currentThemeButton->onClick, &AudioManager::PlayButtonSFX);
  }
  if (backButton) {
    Listen(backButton->onClick, &SelectThemePanel::HideSelectThemePanel);
    Listen(backButton->onClick, &AudioManager::PlayButtonSFX);
  }
}

void SelectThemePanel::ShowSelectThemePanel(int argument) {
  (void)argument;
  if (selectThemePanel) selectThemePanel->SetActive(true);
  if (!currentThemeButton) return;
  if (auto* clip = currentThemeButton->GetComponent<engine::Animation>()) clip->Play(clip->defaultClip);
}

void SelectThemePanel::HideSelectThemePanel() {
  if (selectThemePanel) selectThemePanel->SetActive(false);
}

void SelectThemePanel::SetupCurrentTheme(int argument) {
  (void)argument;
  // Without a session the theme already held stays in place, so the panel still has something to
  // open.
  if (GameManager* session = GameManager::Instance()) currentTheme = session->currentTheme;
  if (currentThemeLockImage && currentTheme)
    currentThemeLockImage->sprite = SelectThemeButton::LockBadgeSprite(*currentTheme);
  ShowSelectLevelPanel();
}

void SelectThemePanel::ShowSelectLevelPanel() {
  if (!currentTheme) {
    engine::Log::Warning("SelectThemePanel: no current theme to open");
    return;
  }
  if (SelectThemeButton::IsThemeOpen(*currentTheme)) {
    GameManager::OnShowSelectLevelPanel.Raise();
    return;
  }
  JVT::Ads::AdsManager* ads = JVT::Ads::AdsManager::Instance();
  if (ads && ads->HasRewardVideo()) {
    // The video finishes later, when this panel may already have been destroyed with its scene;
    // the Ref lets the callback find that out and do nothing.
    engine::Ref<SelectThemePanel> self = this;
    ads->ShowRewardVideo(
        [self] {
          if (self) self->UnlockCurrentTheme();
        },
        nullptr);
    return;
  }
  engine::Log::Debug("Fail to load ads");
  GameManager::OnLoadAdsFail.Raise();
}

void SelectThemePanel::UnlockCurrentTheme() {
  engine::Log::Debug("On success");
  // The unlock has to be stored before OnShowSelectLevelPanel is raised below, as
  // SelectThemeButton listens to that event too and reads the stored value again to choose its
  // badge and tint.
  DataManager::SetUnlockedTheme(currentTheme->name);
  if (currentThemeLockImage) currentThemeLockImage->Owner()->SetActive(false);
  // The panel clears its own badge and tint here, because the theme buttons refresh only their own
  // images.
  if (currentThemeButton) {
    if (auto* image = currentThemeButton->GetComponent<engine::Image>())
      image->color = engine::Color::White();
  }
  GameManager::OnShowSelectLevelPanel.Raise();
  GAManagerCustom::Instance()->TrackRewardAds();
}
