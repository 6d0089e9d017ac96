#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine
class Answer;
class Level;

/// One quiz answer button: shows its answer, and on a press blinks the ring, shows the
/// tick or the cross and then hands the answer to the quiz.
class AnswerButtonController : public engine::Component {
 public:
  engine::Ref<engine::Button> thisAnswerButton;
  /// The answer's picture.
  engine::Ref<engine::Image> answerImage;
  /// Feedback ring.
  engine::Ref<engine::Image> resultCircleImage;
  /// Feedback tick or cross.
  engine::Ref<engine::Image> resultCheckImage;
  Level* thisLevel = nullptr;
  Answer* answer = nullptr;

  void OnCreate() override;

  /// Only the button whose object is answerButtonGO takes the answer.
  void SetupThisButton(engine::SceneObject* answerButtonGO, Answer* givenAnswer,
                       std::vector<Answer*>& correctAnswerList);
  void AnswerTheQuestion(Answer* chosen, const std::vector<Answer*>& correctAnswerList);

 private:
  void OnPressed();

  // The quiz's list of correct answers still to be found; it outlives the buttons' presses.
  std::vector<Answer*>* correctAnswers = nullptr;
  engine::Subscription pressListener;
};
