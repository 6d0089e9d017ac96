#pragma once

#include <string>
#include <vector>

#include "game/level/quiz/quiz_questions.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine
class Answer;
class Level;
class Theme;

/// The quiz: the creature, a question and answer buttons. Finding every correct answer
/// wins a sticker out of a gift box; a wrong answer ends the quiz without one.
class QuizGameController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> quizGO;
  /// Full-screen input blocker.
  engine::Ref<engine::SceneObject> blockImage;
  engine::Ref<engine::Image> creatureImage;
  engine::Ref<engine::Image> giftBoxImage;
  engine::Ref<engine::Image> stickerImage;
  /// The sticker-book icon; found by its object name "collectionImage" when not set.
  engine::Ref<engine::Image> collectionImage;
  engine::Ref<engine::ParticleSystem> sparkParticle;
  engine::Ref<engine::Image> headerTextBackImage;
  engine::Ref<engine::Text> headerText;
  /// In order; the "Ocean" layout and the second-answer hint assume two.
  std::vector<engine::Ref<engine::Button>> answerButton;
  Level* currentLevel = nullptr;
  Theme* currentTheme = nullptr;
  engine::Vec3 creatureImageStartPos;
  std::vector<engine::Vec3> answerButtonStartPos;
  engine::Vec3 giftBoxImageStartPos;
  engine::Vec3 collectionImageStartPos;
  engine::Vec3 headerTextBackStartPos;
  /// How far the creature moves down when the quiz is shown.
  float creatureImageOffsetValue = 1;
  float moveDuration = 1;
  float jumpDuration = 1;
  /// Fade-in of the question's backing.
  float fadeDuration = 0.5f;
  std::vector<Answer*> allAnswerInLevel;
  /// The answer of each button, by button index.
  std::vector<Answer*> answerChoiceList;
  /// The correct answers among the choices still to be found; the buttons share this list.
  std::vector<Answer*> correctAnswerList;
  std::string animalsQuizQuestion = QuizQuestions::kAnimals;
  std::string oceanQuizQuestion1 = QuizQuestions::kOceanBigger;
  std::string oceanQuizQuestion2 = QuizQuestions::kOceanSmaller;
  /// The reversed question was drawn: the level's wrong answers are the right ones.
  bool isReverseAnswer = false;

  void OnCreate() override;
  void OnStart() override;

  void ShowQuizGameplay();
  /// Reads the quiz's pictures while the jigsaw plays, so that none is read as it shows.
  void ReadAheadPictures();
  void CheckIsGameFinish(Answer* answer, engine::SceneObject* answerButtonGO);
  void ActiveBlockImage();
  void SpawnRandomSticker();
  void ShowFinishQuizAnim(bool isWinGame);

 private:
  bool IsOcean() const;
  void ShowAnswerButtons();
  void PlayWinSequence();
  void PlayLossSequence();
  /// The creature turns into its win picture and the win screen follows.
  void FinishQuiz();
};
