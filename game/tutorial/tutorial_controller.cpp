/*
 * Counts the seconds without a press in fixed updates and, once `waitTime` is reached, fades a
 * hand in and moves it in one of two ways. Game events pick the way and switch the counting on or
 * off. A press fades the hand out, kills its motion and sets the count back to zero. The colouring
 * motion ends itself through HideTutorial and so comes round again, while the quiz pulse has no
 * end of its own.
 */
#include "game/tutorial/tutorial_controller.h"

#include "game/common/do_tween_manager.h"
#include "game/common/master.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using engine::SceneObject;
using engine::Vec3;
using JVT::Common::DOTweenManager;

namespace {

constexpr float kFadeTime = 0.25f;
// A hint starts only while the idle time lies in this window after waitTime, so it starts
// once per idle spell.
constexpr float kShowWindow = 0.02f;

}  // namespace

void TutorialController::OnCreate() {
  handImageStartPos = Owner()->Position();
  JVT::Common::Master::ChangeAlpha(tutorialHandImage.Get(), 0);
  DisableTutorial();
  Listen(GameManager::OnFinishPointAndClick, &TutorialController::ChangeToColoringTutorial);
  Listen(GameManager::OnFinishColorImage, &TutorialController::DisableTutorial);
  Listen(GameManager::OnChooseOneOfTwoCorrectAnswers, &TutorialController::ChangeToQuizTutorial);
  Listen(GameManager::OnShowFinishQuizAnim, &TutorialController::DisableTutorial);
}

void TutorialController::OnFixedUpdate() {
  // While disabled the count stands still but keeps its value; enabling goes on from there.
  if (!isTutorialEnable) return;
  if (engine::Input::PointerHeld()) {
    afkTime = 0;
    HideTutorial();
  } else {
    afkTime += engine::Time::FixedDeltaTime();
  }
  // With the default wait the hand starts at an idle time from 1.5 to 1.52 s. The window has to
  // fit the fixed step: a longer step could jump over it, a much shorter one would call
  // ShowTutorial several times.
  if (afkTime >= waitTime && afkTime <= waitTime + kShowWindow) ShowTutorial();
}

void TutorialController::ChangeToColoringTutorial() {
  isTutorialEnable = true;
  DOTweenManager::KillTween(tutorialTween);
  currentTutorial = TutorialType::ColoringTutorial;
}

void TutorialController::ChangeToQuizTutorial(SceneObject* otherCorrectButton) {
  isTutorialEnable = true;
  // The position is copied now, so the hint doesn't follow a button that moves later. Null keeps
  // the last position.
  if (otherCorrectButton) quizTutorialPos = otherCorrectButton->Position();
  DOTweenManager::KillTween(tutorialTween);
  currentTutorial = TutorialType::QuizTutorial;
}

void TutorialController::EnableTutorial() {
  isTutorialEnable = true;
}

void TutorialController::DisableTutorial() {
  isTutorialEnable = false;
  if (tutorialHandImage) tutorialHandImage->Owner()->SetActive(false);
}

void TutorialController::ShowTutorial() {
  if (!tutorialHandImage) return;
  tutorialHandImage->Owner()->SetActive(true);
  if (currentTutorial == TutorialType::ColoringTutorial) {
    ShowColoringHint();
  } else {
    ShowQuizHint();
  }
}

// Each leg starts when the one before completes, and the hand's own y is read at that moment. From
// a start of (0, 0) the hand goes to (-7, 0), (0, -3) and (-7, -3): 0.25 s of fade and three legs
// of 0.75 s, 2.5 s in all.
void TutorialController::ShowColoringHint() {
  DOTweenManager::KillTween(tutorialTween);
  SceneObject* hand = Owner();
  const Vec3 start = handImageStartPos;
  tutorialTween = DOTweenManager::TweenChangeAlphaImage(tutorialHandImage.Get(), 1.0f, kFadeTime);
  tutorialTween.OnComplete([this, hand, start] {
    DOTweenManager::TweenMoveTime(hand, {start.x - 7, hand->Position().y, start.z}, 0.75f, false)
        .OnComplete([this, hand, start] {
          DOTweenManager::TweenMoveTime(hand, {start.x, start.y - 3, start.z}, 0.75f, false)
              .OnComplete([this, hand, start] {
                DOTweenManager::TweenMoveTime(hand, {start.x - 7, hand->Position().y, start.z}, 0.75f, false)
                    .OnComplete([this] { HideTutorial(); });
              });
        });
  });
}

void TutorialController::ShowQuizHint() {
  DOTweenManager::KillTween(tutorialTween);
  SceneObject* hand = Owner();
  hand->SetPosition(quizTutorialPos);
  tutorialTween = DOTweenManager::TweenChangeAlphaImage(tutorialHandImage.Get(), 1.0f, kFadeTime);
  tutorialTween.OnComplete(
      [hand] { DOTweenManager::TweenScale(hand, 1.3f, 0.5f).SetLoops(-1, tween::LoopType::Yoyo); });
}

void TutorialController::HideTutorial() {
  SceneObject* hand = Owner();
  DOTweenManager::KillAllTween(hand);
  // A fade-in still running would start the motion after the hand was hidden.
  DOTweenManager::KillAllTween(tutorialHandImage.Get());
  afkTime = 0;
  // The hand goes home only once it has faded out, so the jump isn't seen. `waitTime` has to stay
  // longer than the fade, or the next hint would begin before the hand is back.
  DOTweenManager::TweenChangeAlphaImage(tutorialHandImage.Get(), 0.0f, kFadeTime).OnComplete([this, hand] {
    hand->SetPosition(handImageStartPos);
  });
}
