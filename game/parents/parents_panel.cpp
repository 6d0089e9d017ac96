/*
 * Runs the parents' area, a single panel that survives scene loads. Opening it refreshes the
 * toggles from the current settings, rebuilds the about text and tells ParentalGate that an adult
 * is present; closing it withdraws that. Toggles act at once and report in the status line, while
 * resetting progress and clearing the boards first pass through a shared dialog, which keeps the
 * action in confirmed until Answer runs or drops it. Changes to the theme locks are announced
 * through OnThemeLocksChanged so that the theme buttons redraw.
 */
#include "game/parents/parents_panel.h"

#include <algorithm>
#include <utility>

#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/menu/internet_checker_canvas.h"
#include "game/parents/about_pimbo.h"
#include "game/parents/parental_gate.h"
#include "game/parents/parents_switch.h"
#include "game/stickers/local_data_manager.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"

namespace {

// A page of the about text is most of the view, so a line stays in sight from page to page.
constexpr float kAboutPage = 0.8f;
// DejaVu's line skip is 1.164 font sizes; the rest, and the spare lines, are for a line
// (a long folder name) that wraps.
constexpr float kLineHeight = 1.2f;
constexpr int kSpareLines = 2;

}  // namespace

void ParentsPanel::OnCreate() {
  // The first panel stays for the whole run; a later copy, such as one loaded with a scene again,
  // removes itself.
  if (instance) {
    engine::World::Destroy(Owner());
    return;
  }
  instance = this;
  Owner()->DontDestroyOnLoad();
}

void ParentsPanel::OnStart() {
  if (closeButton) Listen(closeButton->onClick, &ParentsPanel::Close);
  if (soundEffectsToggle) Listen(soundEffectsToggle->onValueChanged, &ParentsPanel::SetSoundEffects);
  if (musicToggle) Listen(musicToggle->onValueChanged, &ParentsPanel::SetMusic);
  if (allThemesToggle) Listen(allThemesToggle->onValueChanged, &ParentsPanel::SetAllThemes);
  if (askForInternetToggle) Listen(askForInternetToggle->onValueChanged, &ParentsPanel::SetAskForInternet);
  if (resetProgressButton) Listen(resetProgressButton->onClick, &ParentsPanel::AskToResetProgress);
  if (clearBoardsButton) Listen(clearBoardsButton->onClick, &ParentsPanel::AskToClearBoards);
  if (confirmYesButton) Listen(confirmYesButton->onClick, [this] { Answer(true); });
  if (confirmNoButton) Listen(confirmNoButton->onClick, [this] { Answer(false); });
  if (aboutUpButton) Listen(aboutUpButton->onClick, [this] { ScrollAbout(kAboutPage); });
  if (aboutDownButton) Listen(aboutDownButton->onClick, [this] { ScrollAbout(-kAboutPage); });
}

void ParentsPanel::OnLateUpdate() {
  // The cross-promotion may fill its rows at any time (its ads arrive later).
  if (moreFromTheMakersEmpty && moreFromTheMakersRows)
    moreFromTheMakersEmpty->SetActive(moreFromTheMakersRows->ChildCount() == 0);
}

// Static, so that ParentsGearButton can hand it to ParentalGate::Ask as a plain callback without
// knowing the panel.
void ParentsPanel::Open() {
  if (ParentsPanel* panel = Instance()) {
    panel->Show();
    return;
  }
  engine::Log::Warning("Parents' area: there is none in this run");
}

bool ParentsPanel::IsOpen() const {
  return parentsPanel && parentsPanel->ActiveSelf();
}

void ParentsPanel::Show() {
  ReadSettings();
  // Clears the status left from the last visit; an empty report is not logged.
  Report("");
  if (confirmDialog) confirmDialog->SetActive(false);
  ShowAbout();
  if (parentsPanel) parentsPanel->SetActive(true);
  // From here on ParentalGate::Ask runs its action without a question. Close has to undo this, or
  // the gate would go on letting everything through after the area is shut.
  ParentalGate::SetAdultPresent(true);
  engine::Log::Debug("Parents' area opened");
  if (moreFromTheMakersRows) OnShowMoreFromTheMakers.Raise(moreFromTheMakersRows.Get());
}

void ParentsPanel::ShowAbout() {
  engine::Text* text = aboutText.Get();
  if (!text) return;
  text->text = AboutPimbo::Text(engine::Application::PersistentDataPath());
  // The text is written a fact a short line, so its height follows from its line count.
  const auto lines = std::count(text->text.begin(), text->text.end(), '\n') + 1 + kSpareLines;
  // Text with 60 newlines counts as 61 lines plus 2 spare; at font size 20 that gives 63 * 20 *
  // 1.2 = 1512 units.
  text->Owner()->Rect().sizeDelta.y = static_cast<float>(lines) * text->fontSize * kLineHeight;
  // Position 1 is the top, so each opening starts at the version.
  if (aboutScroll) aboutScroll->SetVerticalNormalizedPosition(1);
}

void ParentsPanel::Close() {
  // Drops an unanswered question, so its action cannot run after the area has been closed.
  confirmed = nullptr;
  if (confirmDialog) confirmDialog->SetActive(false);
  if (parentsPanel) parentsPanel->SetActive(false);
  ParentalGate::SetAdultPresent(false);
}

// Sets the toggles without notifying. With notification, just opening the panel would run the Set
// methods, rewriting settings and filling the status line.
void ParentsPanel::ReadSettings() {
  if (soundEffectsToggle)
    soundEffectsToggle->SetIsOnWithoutNotify(AudioManager::IsGroupOn(engine::MixerGroup::Effects));
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(AudioManager::IsGroupOn(engine::MixerGroup::Music));
  if (allThemesToggle) allThemesToggle->SetIsOnWithoutNotify(DataManager::AreAllThemesUnlocked());
  if (askForInternetToggle)
    askForInternetToggle->SetIsOnWithoutNotify(InternetCheckerCanvas::IsAskingForInternet());
}

void ParentsPanel::SetSoundEffects(bool on) {
  AudioManager::SetGroupOn(engine::MixerGroup::Effects, on);
  Report(on ? "Sound effects on." : "Sound effects off.");
}

void ParentsPanel::SetMusic(bool on) {
  AudioManager::SetGroupOn(engine::MixerGroup::Music, on);
  Report(on ? "Music on." : "Music off.");
}

void ParentsPanel::SetAllThemes(bool open) {
  if (open) {
    DataManager::SetUnlockedAllThemes();
  } else {
    DataManager::LockAllThemes();
  }
  // Raised after the data has changed, because SelectThemeButton::ShowLockState reads the unlock
  // values again when it hears this.
  GameManager::OnThemeLocksChanged.Raise();
  Report(open ? "Every theme is open." : "The themes are locked again; Animals stays open.");
}

void ParentsPanel::SetAskForInternet(bool asking) {
  InternetCheckerCanvas::SetAskingForInternet(asking);
  Report(asking ? "Pimbo asks for the internet when there is none." : "Pimbo plays without the internet.");
}

void ParentsPanel::AskToResetProgress() {
  Confirm(
      "Start again from the beginning?\n\nThe themes lock again and no level counts as played. Won stickers "
      "stay.",
      [this] {
        DataManager::ResetToDefaultData();
        GameManager::OnThemeLocksChanged.Raise();
        // The reset can leave the all-themes toggle showing an outdated state, so the toggles are
        // read again.
        ReadSettings();
        Report("Progress reset.");
      });
}

void ParentsPanel::AskToClearBoards() {
  Confirm("Take every sticker off the sticker boards?\n\nWon stickers stay in the book.", [this] {
    LocalDataManager::Instance()->ClearBoards();
    Report("The sticker boards are empty.");
  });
}

// Holds one action at a time: a second call replaces both the question and the action waiting for
// an answer.
void ParentsPanel::Confirm(const std::string& question, std::function<void()> action) {
  confirmed = std::move(action);
  if (confirmText) confirmText->text = question;
  if (confirmDialog) confirmDialog->SetActive(true);
}

void ParentsPanel::Answer(bool yes) {
  // The action is taken out and the dialog hidden before it runs, so an action could itself call
  // Confirm without having its question closed again. The explicit null is needed because a
  // moved-from std::function has no specified content.
  std::function<void()> action = std::move(confirmed);
  confirmed = nullptr;
  if (confirmDialog) confirmDialog->SetActive(false);
  if (yes && action) action();
}

void ParentsPanel::Report(const std::string& text) {
  if (statusText) statusText->text = text;
  if (!text.empty()) engine::Log::Debug("Parents' area: " + text);
}

// Moves the about text by a share of the view height; positive goes up. The scroll position runs
// from 0 to 1 over the hidden height only, so the step is divided by that. With content 1512 and a
// view of 400, the range is 1112 and a page down is 0.8 * 400 / 1112, about 0.29, taking the
// position from 1 to 0.71.
void ParentsPanel::ScrollAbout(float pages) {
  engine::ScrollRect* scroll = aboutScroll.Get();
  if (!scroll || !scroll->content || !scroll->viewport) return;
  const float range = scroll->content->LocalRect().height - scroll->viewport->LocalRect().height;
  // Text that fits the view has nothing to scroll, and a range of 0 would divide by zero below.
  if (range <= 0) return;
  const float step = pages * scroll->viewport->LocalRect().height / range;
  // Clamping makes the last page stop at the end of the text even when less than a full step
  // remains.
  scroll->SetVerticalNormalizedPosition(std::clamp(scroll->VerticalNormalizedPosition() + step, 0.0f, 1.0f));
}
