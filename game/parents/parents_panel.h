#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
class ScrollRect;
class Text;
}  // namespace engine
class ParentsSwitch;

/// The parents' area, opened past the parental gate: sound effects and music on or off,
/// every theme opened (or locked again), progress reset and the sticker boards cleared
/// after a confirmation, the connectivity notice on or off, the makers' other games, and
/// what Pimbo keeps on this computer with its version and licences. One for the run.
class ParentsPanel : public engine::Component {
 public:
  static ParentsPanel* Instance() { return instance.Get(); }
  /// Opens the area; the caller has passed the gate.
  static void Open();

  /// Raised at every opening with the container of the "More from the makers" rows, for the
  /// cross-promotion to fill; while it has no children a short note stands in its place.
  static inline engine::Event<engine::SceneObject*> OnShowMoreFromTheMakers;

  engine::Ref<engine::SceneObject> parentsPanel;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<ParentsSwitch> soundEffectsToggle;
  engine::Ref<ParentsSwitch> musicToggle;
  engine::Ref<ParentsSwitch> allThemesToggle;
  engine::Ref<ParentsSwitch> askForInternetToggle;
  engine::Ref<engine::Button> resetProgressButton;
  engine::Ref<engine::Button> clearBoardsButton;
  /// What the last action did ("Progress reset.").
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::SceneObject> confirmDialog;
  engine::Ref<engine::Text> confirmText;
  engine::Ref<engine::Button> confirmYesButton;
  engine::Ref<engine::Button> confirmNoButton;
  engine::Ref<engine::SceneObject> moreFromTheMakersRows;
  engine::Ref<engine::SceneObject> moreFromTheMakersEmpty;
  engine::Ref<engine::Text> aboutText;
  engine::Ref<engine::ScrollRect> aboutScroll;
  engine::Ref<engine::Button> aboutUpButton;
  engine::Ref<engine::Button> aboutDownButton;

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

  bool IsOpen() const;
  void Close();

 private:
  void Show();
  void ReadSettings();
  void ShowAbout();
  void SetSoundEffects(bool on);
  void SetMusic(bool on);
  void SetAllThemes(bool open);
  void SetAskForInternet(bool asking);
  void AskToResetProgress();
  void AskToClearBoards();
  void Confirm(const std::string& question, std::function<void()> action);
  void Answer(bool yes);
  void Report(const std::string& text);
  void ScrollAbout(float pages);

  std::function<void()> confirmed;

  // Weak, so a world torn down between tests leaves no dangling instance.
  static inline engine::Ref<ParentsPanel> instance;
};
