#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Sprite;
}  // namespace engine

/// The screen around the minigames: background, home button, the sticker-book icon the
/// won sticker flies into, and the win screen with restart and next level. The minigames
/// chain themselves through their finish events; this screen only starts the first one and
/// answers the quiz's end with the win screen.
class GameplayUIManager : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> sceneFader;
  engine::Ref<engine::SceneObject> pointAndClickGO;
  engine::Ref<engine::SceneObject> coloringGO;
  engine::Ref<engine::SceneObject> jigsawGO;
  engine::Ref<engine::SceneObject> quizGO;
  engine::Ref<engine::Button> homeButton;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Image> collectionImage;
  engine::Ref<engine::SceneObject> winScreenDialog;
  engine::Ref<engine::Image> cameraShotImage;
  engine::Ref<engine::Image> pimboWinImage;
  engine::Ref<engine::Image> flashScreenImage;
  engine::Ref<engine::Image> backgroundImage;
  /// Keeps the win screen's buttons from being pressed until its flash has played.
  engine::Ref<engine::SceneObject> blockImage;
  /// The session's level id as it was when the level started.
  int currentLevelId = 0;
  engine::Vec3 restartButtonStartPos;
  engine::Vec3 nextButtonStartPos;
  engine::Vec3 pimboWinImageStartPos;
  engine::Vec3 collectionImageStartPos;
  std::vector<engine::Sprite*> pimboWinSprites;

  /// Greys the background while the jigsaw and the quiz are played.
  void SetupForJigsawGame();
  void ShowCollectionImage();
  void HideCollectionImage();
  void ShowWinScreen();
  void ReturnToMainMenu();
  void RestartLevel();
  void NextLevel();

  void OnCreate() override;
  void OnStart() override;

 private:
  bool IsLastLevel() const;
};
