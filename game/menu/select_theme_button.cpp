/*
 * Shows one theme's thumbnail and lock state, and makes that theme current when pressed. A press
 * stores the theme in the session and raises OnChangeTheme with the button's sibling index; the
 * other buttons answer by giving up their selection or by ignoring touches for a moment. Lock
 * state is read from DataManager on each refresh instead of being kept here, so the events that
 * trigger a refresh need no arguments.
 */
#include "game/menu/select_theme_button.h"

#include "game/common/do_tween_manager.h"
#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/theme.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using JVT::Common::DOTweenManager;

namespace {

constexpr engine::Color kLockedTint{100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1};
constexpr float kDeselectSeconds = 0.5f;
constexpr double kIgnoreTouchesSeconds = 1.0;

}  // namespace

bool SelectThemeButton::IsThemeOpen(const Theme& theme) {
  return DataManager::GetUnlockedTheme(theme.name) == 1;
}

engine::Sprite* SelectThemeButton::LockBadgeSprite(const Theme& theme) {
  GameManager* session = GameManager::Instance();
  if (!session) return nullptr;
  return theme.levels.empty() ? session->lockPreSprite : session->lockAdsSprite;
}

void SelectThemeButton::OnCreate() {
  Listen(GameManager::OnShowSelectLevelPanel, &SelectThemeButton::SetupThemeButton);
  Listen(GameManager::OnChangeTheme, &SelectThemeButton::ResetThemeButtonStatus);
  Listen(GameManager::OnThemeLocksChanged, &SelectThemeButton::ShowLockState);
}

void SelectThemeButton::OnStart() {
  // The sibling index doubles as the id sent with OnChangeTheme, so reordering the siblings after
  // this point would leave the ids out of step. The button at index 0 starts out selected.
  themeButtonID = Owner()->SiblingIndex();
  if (themeButtonID == 0) isSelected = true;
  if (!theme) {
    engine::Log::Warning("SelectThemeButton " + Owner()->name + " has no theme");
    return;
  }
  if (auto* image = GetComponent<engine::Image>()) image->sprite = theme->themeThumbnail;
  if (auto* button = GetComponent<engine::Button>())
    Listen(button->onClick, &SelectThemeButton::ChangeCurrentTheme);
  SetupThemeButton();
}

// Hides the badge of an open theme but does not bring it back for a locked one; ShowLockState sets
// it both ways before calling this.
void SelectThemeButton::SetupThemeButton() {
  if (!theme) return;
  if (lockImage) lockImage->sprite = LockBadgeSprite(*theme);
  auto* image = GetComponent<engine::Image>();
  if (IsThemeOpen(*theme)) {
    if (lockImage) lockImage->Owner()->SetActive(false);
    if (image) image->color = engine::Color::White();
  } else if (image) {
    image->color = kLockedTint;
  }
}

void SelectThemeButton::ShowLockState() {
  if (theme && lockImage) lockImage->Owner()->SetActive(!IsThemeOpen(*theme));
  SetupThemeButton();
}

void SelectThemeButton::ChangeCurrentTheme() {
  AudioManager::PlayButtonSFX();
  isSelected = true;
  // The session must hold the new theme before the event goes out, because
  // SelectThemePanel::SetupCurrentTheme reads it from there and ignores the id.
  if (GameManager* session = GameManager::Instance()) session->currentTheme = theme;
  GameManager::OnChangeTheme.Raise(themeButtonID);
}

// If button 2 is pressed while button 0 is selected, button 2 returns at once, button 0 eases back
// to full alpha and scale 1 over half a second, and buttons 1 and 3 go on to the pause.
void SelectThemeButton::ResetThemeButtonStatus(int id) {
  if (id == themeButtonID) return;
  if (isSelected) {
    isSelected = false;
    DOTweenManager::TweenChangeAlphaImage(GetComponent<engine::Image>(), 1.0f, kDeselectSeconds);
    DOTweenManager::TweenScale(Owner(), 1.0f, kDeselectSeconds);
    return;
  }
  // A short pause keeps a second finger from picking another theme while the first one's
  // levels open.
  auto* button = GetComponent<engine::Button>();
  if (!button) return;
  // The callbacks hold a Ref and test it, since the button may be destroyed during the second
  // between them.
  engine::Ref<engine::Button> target = button;
  tween::Sequence pause = tween::TweenManager::Instance().CreateSequence();
  pause.AppendCallback([target] {
    if (target) target->interactable = false;
  });
  pause.AppendInterval(kIgnoreTouchesSeconds);
  pause.AppendCallback([target] {
    if (target) target->interactable = true;
  });
  pause.SetTarget(Id().Packed());
}
