#pragma once

#include "game/tutorial/tutorial_type.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/tween/tween.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

/// A pointing hand that shows what to do after a while without a touch: a rubbing motion
/// while colouring, a pulse over the other correct answer in the quiz. Sits on the object
/// that carries the hand, so hiding also stops the hand's motion.
class TutorialController : public engine::Component {
 public:
  /// The hand; its object is shown and hidden.
  engine::Ref<engine::Image> tutorialHandImage;
  /// The level's quiet spell: idle seconds before a hint shows. The minigames that hint through
  /// the tutorial framework wait as long.
  static constexpr float DefaultWaitTime = 1.5f;

  /// Idle seconds before the hand shows.
  float waitTime = DefaultWaitTime;
  /// Idle seconds so far.
  float afkTime = 0;
  engine::Vec3 handImageStartPos;
  bool isTutorialEnable = false;
  TutorialType currentTutorial = TutorialType::ColoringTutorial;
  tween::Tween tutorialTween;
  engine::Vec3 quizTutorialPos;

  void OnCreate() override;
  void OnFixedUpdate() override;

  void ChangeToColoringTutorial();
  void ChangeToQuizTutorial(engine::SceneObject* otherCorrectButton);
  void EnableTutorial();
  void DisableTutorial();
  void ShowTutorial();
  void HideTutorial();

 private:
  void ShowColoringHint();
  void ShowQuizHint();
};
