/*
 * Fills one answer button from a broadcast set-up event and, when pressed, judges its answer
 * against the quiz's shared list. The press is announced at once through OnChooseAnAnswer, while
 * OnCheckAnswerTheQuestion waits until the feedback has played. The list is kept by pointer, not
 * copied, so a press sees its contents at that moment.
 */
#include "game/level/quiz/answer_button_controller.h"

#include <algorithm>

#include "game/common/do_tween_manager.h"
#include "game/common/master.h"
#include "game/core/answer.h"
#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using JVT::Common::DOTweenManager;

void AnswerButtonController::OnCreate() {
  Listen(GameManager::OnShowAnswerButton, &AnswerButtonController::SetupThisButton);
}

void AnswerButtonController::SetupThisButton(engine::SceneObject* answerButtonGO, Answer* givenAnswer,
                                             std::vector<Answer*>& correctAnswerList) {
  // The event reaches each listening button, so each picks out the set-up meant for its own
  // object.
  if (answerButtonGO != Owner()) return;
  GameManager* manager = GameManager::Instance();
  thisLevel = manager ? manager->currentLevel : nullptr;
  answer = givenAnswer;
  correctAnswers = &correctAnswerList;
  // A second set-up replaces the first wiring of the press, so that it never runs twice.
  if (thisAnswerButton) {
    pressListener = thisAnswerButton->onClick.Subscribe(this, &AnswerButtonController::OnPressed);
  }
  if (answerImage) answerImage->sprite = answer ? answer->answerSprite : nullptr;
  // Hides the feedback left from an earlier question.
  JVT::Common::Master::ChangeAlpha(resultCircleImage.Get(), 0);
  JVT::Common::Master::ChangeAlpha(resultCheckImage.Get(), 0);
}

void AnswerButtonController::OnPressed() {
  if (correctAnswers) AnswerTheQuestion(answer, *correctAnswers);
}

void AnswerButtonController::AnswerTheQuestion(Answer* chosen,
                                               const std::vector<Answer*>& correctAnswerList) {
  // Disabled before anything else, so further presses cannot start a second sequence.
  if (thisAnswerButton) thisAnswerButton->interactable = false;
  GameManager* manager = GameManager::Instance();
  // Answers are matched by pointer, so the list must hold the same objects the buttons were given.
  const bool correct =
      std::find(correctAnswerList.begin(), correctAnswerList.end(), chosen) != correctAnswerList.end();
  if (correct) {
    AudioManager::PlayCorrectSFX();
  } else {
    AudioManager::PlayDrumSFX();
  }
  if (manager && resultCircleImage && resultCheckImage) {
    resultCircleImage->sprite = correct ? manager->correctAnsCircleImage : manager->wrongAnsCircleImage;
    resultCheckImage->sprite = correct ? manager->correctCheckImage : manager->wrongCheckImage;
  }
  GameManager::OnChooseAnAnswer.Raise();

  tween::Sequence sequence = tween::TweenManager::Instance().CreateSequence();
  sequence.SetTarget(Id().Packed());
  // Five fades of 0.1 seconds, each restarting from clear, so the ring blinks for half a second
  // and ends opaque.
  sequence.Append(DOTweenManager::TweenChangeAlphaImage(resultCircleImage.Get(), 0.0f, 1.0f, 0.1f)
                      .SetLoops(5, tween::LoopType::Restart));
  engine::Image* check = resultCheckImage.Get();
  sequence.AppendCallback([check] {
    if (!check) return;
    JVT::Common::Master::ChangeAlpha(check, 1);
    check->Owner()->SetLocalScale({1.5f, 1.5f, 1.5f});
  });
  if (check) sequence.Append(DOTweenManager::TweenScale(check->Owner(), 1.0f, 0.5f));
  // Comes last, about a second after the press: 0.5 for the ring and 0.5 for the mark shrinking
  // from 1.5 to 1.
  sequence.AppendCallback([this, chosen] { GameManager::OnCheckAnswerTheQuestion.Raise(chosen, Owner()); });
}
