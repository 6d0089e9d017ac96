#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine
class Answer;
class Level;
class Sticker;
class Theme;
struct StickerStatus;

/// The session: what one screen chooses and another needs after a scene load, the sprites
/// several screens share, every sticker, and the static events through which the screens
/// talk. Screens subscribe when created and unsubscribe when destroyed: the events outlive
/// every scene.
class GameManager : public engine::Component {
 public:
  /// The kept instance; only GameManager sets it.
  static GameManager* Instance() { return instance.Get(); }

  engine::Sprite* pointSprite = nullptr;
  engine::Sprite* lockAdsSprite = nullptr;
  engine::Sprite* lockPreSprite = nullptr;
  engine::Sprite* correctAnsCircleImage = nullptr;
  engine::Sprite* correctCheckImage = nullptr;
  engine::Sprite* wrongAnsCircleImage = nullptr;
  engine::Sprite* wrongCheckImage = nullptr;
  Theme* currentTheme = nullptr;
  Level* currentLevel = nullptr;
  int32_t currentLevelId = 0;
  /// Vertical scale of the sticker-book canvas, for sticker drags.
  float canvasScale = 0;
  bool isFirstInitMainMenu = true;
  /// The next level intro is the full one with the vehicle arrival.
  bool isFirstInitThemeGameplay = true;
  std::vector<Sticker*> allSticker;

  /// The theme button's id.
  static inline engine::Event<int> OnChangeTheme;
  static inline engine::Event<int> OnShowSelectThemePanel;
  static inline engine::Event<> OnShowSelectLevelPanel;
  /// A level button, its level, and whether it is shown (false while the level is locked).
  static inline engine::Event<engine::SceneObject*, Level*, bool> OnShowSelectLevelButton;
  static inline engine::Event<> OnReturnToMainMenu;
  static inline engine::Event<> OnFinishPointAndClick;
  static inline engine::Event<> OnFinishColorImage;
  /// The piece's home position.
  static inline engine::Event<engine::Vec3> OnCorrectPuzzlePiece;
  static inline engine::Event<> OnFinishJigsaw;
  static inline engine::Event<> OnFinishQuiz;
  static inline engine::Event<> OnLoadAdsFail;
  /// Themes were opened or locked away from the theme panel (by the parents); the theme
  /// buttons show their locks afresh.
  static inline engine::Event<> OnThemeLocksChanged;
  /// An answer button, its answer, and the correct answers still to be found: one list that
  /// the quiz and every button share, so a removal by the quiz is seen by all.
  static inline engine::Event<engine::SceneObject*, Answer*, std::vector<Answer*>&> OnShowAnswerButton;
  /// The chosen answer and the pressed button.
  static inline engine::Event<Answer*, engine::SceneObject*> OnCheckAnswerTheQuestion;
  /// Another answer button, still to be pressed.
  static inline engine::Event<engine::SceneObject*> OnChooseOneOfTwoCorrectAnswers;
  static inline engine::Event<> OnChooseAnAnswer;
  /// True when every correct answer was found.
  static inline engine::Event<bool> OnFinishAnswerQuiz;
  static inline engine::Event<> OnShowFinishQuizAnim;
  static inline engine::Event<> OnOpenGiftBox;
  static inline engine::Event<> OnStickerFlyToCollection;
  static inline engine::Event<> OnShowCollectionPanel;
  static inline engine::Event<> OnHideCollectionPanel;
  /// True when the drag starts in the collection strip.
  static inline engine::Event<bool> OnBeginDragSticker;
  /// The board's sticker parent.
  static inline engine::Event<engine::SceneObject*> OnBeginDragSticker_feedback;
  /// The dropped sticker, and whether it landed on the board.
  static inline engine::Event<engine::SceneObject*, bool> OnDropSticker;
  static inline engine::Event<engine::SceneObject*, Sticker*> OnSpawnStickerToCollection;
  static inline engine::Event<engine::SceneObject*, StickerStatus*> OnSpawnStickerToBoard;
  static inline engine::Event<Sticker*> OnDropNewStickerToBoard;
  /// The step number.
  static inline engine::Event<int> OnPlayerFinishAnyStep;

  /// Fills the seven shared sprites from the built content's UI pictures. Returns false,
  /// with a log line per picture, when one could not be loaded.
  bool LoadSharedSprites();

  void OnCreate() override;

 private:
  // A weak reference, so a world torn down between tests leaves no dangling instance; the
  // game's instance is never destroyed, so in play it is never cleared.
  static inline engine::Ref<GameManager> instance;
};
