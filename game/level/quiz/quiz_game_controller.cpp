/*
 * Runs the quiz that follows the jigsaw, from drawing the answers to the closing animation.
 * OnCreate records the layout's resting positions and moves the buttons to the creature; OnStart
 * draws the answers and picks the question. After that GameManager events drive it: the finished
 * jigsaw opens the quiz, and checked answers shrink correctAnswerList until it is empty or a wrong
 * one comes. Both outcomes play a tween sequence that calls FinishQuiz. The recorded positions are
 * later tween targets, so they must be taken before anything moves.
 */
#include "game/level/quiz/quiz_game_controller.h"

#include <algorithm>

#include "game/analytics/ga_manager_custom.h"
#include "game/common/do_tween_manager.h"
#include "game/common/master.h"
#include "game/core/answer.h"
#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/tween/tween_manager.h"

using engine::SceneObject;
using engine::Vec3;
using JVT::Common::DOTweenManager;
using JVT::Common::Master;

namespace {

// Compares pointers, not names, so the level's lists and the drawn choices must refer to the same
// Answer objects.
bool Contains(const std::vector<Answer*>& list, const Answer* answer) {
  return std::find(list.begin(), list.end(), answer) != list.end();
}

Vec3 PositionOf(const engine::Component* component) {
  return component ? component->Owner()->Position() : Vec3{};
}

}  // namespace

void QuizGameController::OnCreate() {
  if (headerTextBackImage) {
    headerTextBackImage->Owner()->SetActive(false);
    Master::ChangeAlpha(headerTextBackImage.Get(), 0);
  }
  Master::ChangeAlpha(headerText.Get(), 0);
  creatureImageStartPos = PositionOf(creatureImage.Get());
  answerButtonStartPos.clear();
  for (const auto& button : answerButton) {
    SceneObject* object = button->Owner();
    object->SetActive(false);
    const Vec3 start = object->Position();
    // Saved before the button moves away, as the landing point for ShowAnswerButtons. With the
    // creature at y 2 the button waits at y 1, which is also where the creature stops under the
    // default creatureImageOffsetValue of 1, so the buttons jump out from it.
    answerButtonStartPos.push_back(start);
    object->SetPosition({creatureImageStartPos.x, creatureImageStartPos.y - 1, start.z});
    Master::ChangeAlpha(object->GetComponent<engine::Image>(), 0);
  }
  // Has to come before collectionImageStartPos is read below, or the sticker would fly to the zero
  // position when the icon is found by name.
  if (!collectionImage) {
    if (SceneObject* icon = engine::World::FindAny("collectionImage"))
      collectionImage = icon->GetComponent<engine::Image>();
  }
  giftBoxImageStartPos = PositionOf(giftBoxImage.Get());
  collectionImageStartPos = PositionOf(collectionImage.Get());
  headerTextBackStartPos = PositionOf(headerTextBackImage.Get());

  Listen(GameManager::OnFinishJigsaw, &QuizGameController::ShowQuizGameplay);
  Listen(GameManager::OnFinishColorImage, &QuizGameController::ReadAheadPictures);
  Listen(GameManager::OnCheckAnswerTheQuestion, &QuizGameController::CheckIsGameFinish);
  Listen(GameManager::OnChooseAnAnswer, &QuizGameController::ActiveBlockImage);
}

void QuizGameController::OnStart() {
  if (quizGO) quizGO->SetActive(false);
  if (blockImage) blockImage->SetActive(false);
  GameManager* manager = GameManager::Instance();
  currentTheme = manager ? manager->currentTheme : nullptr;
  currentLevel = manager ? manager->currentLevel : nullptr;
  if (!currentTheme || !currentLevel) {
    engine::Log::Error("Quiz cannot start: no theme or no level");
    return;
  }

  isReverseAnswer = false;
  if (currentTheme->name == "Animals") {
    if (headerText) headerText->text = animalsQuizQuestion;
  } else if (IsOcean()) {
    isReverseAnswer = engine::Random::Range(0, 2) == 1;
    if (headerText) headerText->text = isReverseAnswer ? oceanQuizQuestion2 : oceanQuizQuestion1;
  }

  // A copy, because the draw below erases from it and the level's own lists have to stay whole.
  allAnswerInLevel = currentLevel->correctAnswer;
  allAnswerInLevel.insert(allAnswerInLevel.end(), currentLevel->wrongAnswer.begin(),
                          currentLevel->wrongAnswer.end());
  answerChoiceList.clear();
  correctAnswerList.clear();
  // Draws without putting back, so one entry cannot land on two buttons. With one correct and
  // three wrong answers, the first index is from 0 to 3 and the second from 0 to 2.
  for (size_t i = 0; i < answerButton.size() && !allAnswerInLevel.empty(); ++i) {
    const int drawn = engine::Random::Range(0, static_cast<int>(allAnswerInLevel.size()));
    Answer* answer = allAnswerInLevel[static_cast<size_t>(drawn)];
    answerChoiceList.push_back(answer);
    // The reversed question swaps the roles: if A is the level's correct answer and B the wrong
    // one, "Which one is smaller?" puts B in correctAnswerList, and choosing A then loses.
    const bool right = isReverseAnswer ? Contains(currentLevel->wrongAnswer, answer)
                                       : Contains(currentLevel->correctAnswer, answer);
    if (right) correctAnswerList.push_back(answer);
    allAnswerInLevel.erase(allAnswerInLevel.begin() + drawn);
  }
  // Not fatal: ShowAnswerButtons stops at the shorter list, so the buttons left over stay
  // inactive.
  if (answerChoiceList.size() < answerButton.size()) {
    engine::Log::Warning("Level " + currentLevel->name + " has fewer quiz answers than answer buttons");
  }

  if (creatureImage) creatureImage->sprite = currentLevel->puzzleSprite;
  if (giftBoxImage) giftBoxImage->Owner()->SetActive(false);
  if (stickerImage) stickerImage->Owner()->SetActive(false);
}

bool QuizGameController::IsOcean() const {
  return currentTheme && currentTheme->name == "Ocean";
}

void QuizGameController::ShowQuizGameplay() {
  if (!quizGO || !creatureImage) return;
  quizGO->SetActive(true);
  const Vec3 lowered{creatureImageStartPos.x, creatureImageStartPos.y - creatureImageOffsetValue,
                     creatureImageStartPos.z};
  // Each stage starts when the one before completes: the creature moves down, the question fades
  // in, then the buttons appear.
  DOTweenManager::TweenMoveTime(creatureImage->Owner(), lowered, moveDuration, false).OnComplete([this] {
    if (headerTextBackImage) {
      headerTextBackImage->Owner()->SetActive(true);
      DOTweenManager::TweenChangeAlphaImage(headerTextBackImage.Get(), 1.0f, fadeDuration);
    }
    // Read out as it appears, for a child who cannot read it yet.
    if (headerText) AudioManager::SayVoiceLine(headerText->text);
    DOTweenManager::TweenChangeAlphaText(headerText.Get(), 1.0f, 0.5f).OnComplete([this] {
      ShowAnswerButtons();
    });
  });
}

// Depends on OnStart having filled answerChoiceList. The sticker is not among these pictures,
// since it is only drawn on a win and SpawnRandomSticker reads it ahead itself.
void QuizGameController::ReadAheadPictures() {
  engine::Image::ReadAheadPictures(quizGO.Get());
  std::vector<engine::Sprite*> later;
  for (Answer* answer : answerChoiceList) later.push_back(answer->answerSprite);
  if (const GameManager* manager = GameManager::Instance()) {
    later.insert(later.end(), {manager->correctAnsCircleImage, manager->wrongAnsCircleImage,
                               manager->correctCheckImage, manager->wrongCheckImage});
  }
  if (currentLevel) later.push_back(currentLevel->puzzleWinSprite);
  engine::Sprite::ReadAhead(later);
}

void QuizGameController::ShowAnswerButtons() {
  if (IsOcean()) DOTweenManager::TweenChangeAlphaImage(creatureImage.Get(), 0.0f, 0.5f);
  for (size_t i = 0; i < answerButton.size() && i < answerChoiceList.size(); ++i) {
    SceneObject* object = answerButton[i]->Owner();
    Answer* answer = answerChoiceList[i];
    object->SetActive(true);
    GameManager::OnShowAnswerButton.Raise(object, answer, correctAnswerList);
    auto* background = object->GetComponent<engine::Image>();
    Vec3 target = answerButtonStartPos[i];
    // Button 0 is taken to be the left one: starting places at x -5 and 5 become targets at -3 and
    // 3.
    if (IsOcean()) {
      if (background) background->SetEnabled(false);
      // Size follows the level's own list and not the question: an answer in correctAnswer is
      // drawn at double size even when the smaller one is asked for.
      const bool big = Contains(currentLevel->correctAnswer, answer);
      object->SetLocalScale(big ? Vec3{2, 2, 2} : Vec3{1, 1, 1});
      // The creature fades away here, so the two answers move in to compare their sizes.
      target.x += i == 0 ? 2.0f : -2.0f;
    }
    object->name = answer->name;
    DOTweenManager::TweenJumpTime(object, target, 5, 1, jumpDuration, false);
    DOTweenManager::TweenChangeAlphaImage(background, 1.0f, jumpDuration);
  }
}

void QuizGameController::ActiveBlockImage() {
  if (blockImage) blockImage->SetActive(true);
}

// A found answer is erased, so it must be reported only once: a second report would no longer find
// it and would count as a loss.
void QuizGameController::CheckIsGameFinish(Answer* answer, SceneObject* answerButtonGO) {
  auto found = std::find(correctAnswerList.begin(), correctAnswerList.end(), answer);
  if (found != correctAnswerList.end()) {
    correctAnswerList.erase(found);
    // With two correct choices the first hit leaves one entry: the other button gets the event and
    // input opens again. Returning here keeps OnFinishAnswerQuiz and OnPlayerFinishAnyStep for the
    // deciding answer.
    if (!correctAnswerList.empty()) {
      for (const auto& button : answerButton) {
        if (button && button->Owner() != answerButtonGO) {
          GameManager::OnChooseOneOfTwoCorrectAnswers.Raise(button->Owner());
          break;
        }
      }
      if (blockImage) blockImage->SetActive(false);
      return;
    }
    ActiveBlockImage();
    // Comes before the animation, because PlayWinSequence shows whatever sprite stickerImage holds
    // by then.
    SpawnRandomSticker();
    ShowFinishQuizAnim(true);
    GameManager::OnFinishAnswerQuiz.Raise(true);
  } else {
    ActiveBlockImage();
    ShowFinishQuizAnim(false);
    GameManager::OnFinishAnswerQuiz.Raise(false);
  }
  GameManager::OnPlayerFinishAnyStep.Raise(1);
}

void QuizGameController::SpawnRandomSticker() {
  // Without stickers nothing is unlocked, but the win sequence still plays.
  if (!currentLevel || currentLevel->stickers.empty()) {
    engine::Log::Warning("Quiz: the level has no sticker to award");
    return;
  }
  // Drawn from all the level's stickers, including those the player already has.
  const int picked = engine::Random::Range(0, static_cast<int>(currentLevel->stickers.size()));
  Sticker* sticker = currentLevel->stickers[static_cast<size_t>(picked)];
  if (stickerImage) stickerImage->sprite = sticker->stickerSprite;
  // Shown once the gift box has opened.
  if (sticker->stickerSprite) sticker->stickerSprite->ReadAhead();
  DataManager::SetUnlockedSticker(sticker->name);
  if (GAManagerCustom* analytics = GAManagerCustom::Instance()) analytics->TrackUnlockedSticker(*sticker);
}

void QuizGameController::ShowFinishQuizAnim(bool isWinGame) {
  GameManager::OnShowFinishQuizAnim.Raise();
  const Vec3 creature = PositionOf(creatureImage.Get());
  for (const auto& button : answerButton) {
    if (!button) continue;
    DOTweenManager::TweenMoveTime(button->Owner(), creature, 0.2f, false).SetEase(tween::Ease::InBack);
    DOTweenManager::TweenScale(button->Owner(), 0.0f, 0.2f).SetEase(tween::Ease::InBack);
  }
  if (headerTextBackImage) {
    const Vec3 raised{headerTextBackStartPos.x, headerTextBackStartPos.y + 5, headerTextBackStartPos.z};
    DOTweenManager::TweenMoveTime(headerTextBackImage->Owner(), raised, 0.5f, false)
        .SetEase(tween::Ease::InBack);
  }
  if (isWinGame) {
    DOTweenManager::TweenChangeAlphaImage(creatureImage.Get(), 0.0f, 0.2f);
    PlayWinSequence();
  } else {
    PlayLossSequence();
  }
}

void QuizGameController::PlayWinSequence() {
  SceneObject* gift = giftBoxImage ? giftBoxImage->Owner() : nullptr;
  SceneObject* sticker = stickerImage ? stickerImage->Owner() : nullptr;
  SceneObject* icon = collectionImage ? collectionImage->Owner() : nullptr;
  SceneObject* creature = creatureImage ? creatureImage->Owner() : nullptr;
  // All four are needed, since the steps below use them unchecked; if one is missing, no sequence
  // is built and FinishQuiz is not reached from here.
  if (!gift || !sticker || !icon || !creature) {
    engine::Log::Error("Quiz: the win sequence is missing part of its layout");
    return;
  }
  const Vec3 finalPlace{Owner()->Position().x + 2, creatureImageStartPos.y, creatureImageStartPos.z};

  tween::Sequence s = tween::TweenManager::Instance().CreateSequence();
  s.SetTarget(Id().Packed());
  s.AppendCallback([this, gift] {
    // Lifted before it is switched on, so the box is not seen at its resting place before it
    // drops.
    gift->SetPosition({giftBoxImageStartPos.x, giftBoxImageStartPos.y + 10, giftBoxImageStartPos.z});
    gift->SetActive(true);
  });
  s.Append(
      DOTweenManager::TweenMoveTime(gift, giftBoxImageStartPos, 1.0f, false).SetEase(tween::Ease::OutBounce));
  s.Append(DOTweenManager::TweenShake(gift, 1.0f, 30.0f, 30, 90, false, true));
  s.Append(DOTweenManager::TweenScaleTime(gift, Vec3{1.2f, 0.8f, 1}, 0.2f));
  s.Append(DOTweenManager::TweenScaleTime(gift, Vec3{0.8f, 1.2f, 1}, 0.2f));
  s.AppendCallback([gift, sticker] {
    GameManager::OnOpenGiftBox.Raise();
    gift->SetActive(false);
    sticker->SetActive(true);
    AudioManager::PlayHoorayVoice();
  });
  s.Append(DOTweenManager::TweenScale(sticker, 1.5f, 0.2f));
  s.Append(DOTweenManager::TweenScale(sticker, 1.0f, 0.2f));
  s.AppendCallback([this] {
    if (sparkParticle) sparkParticle->Play();
  });
  s.AppendInterval(1);
  // The two joined tweens run alongside this jump for the same second, so the sticker reaches the
  // icon at a fifth of its size and at alpha 0.2.
  s.Append(DOTweenManager::TweenJumpTime(sticker, collectionImageStartPos, 8, 1, 1.0f, false));
  s.Join(DOTweenManager::TweenScale(sticker, 0.2f, 1.0f));
  s.Join(DOTweenManager::TweenChangeAlphaImage(stickerImage.Get(), 0.2f, 1.0f));
  s.Append(DOTweenManager::TweenScaleTime(icon, Vec3{1.2f, 0.8f, 1}, 0.2f));
  s.AppendCallback([sticker] {
    sticker->SetActive(false);
    GameManager::OnStickerFlyToCollection.Raise();
    AudioManager::PlayButtonSFX();
  });
  s.Append(DOTweenManager::TweenScale(icon, 1.0f, 0.2f));
  // The creature is still transparent here, so undoing its earlier lowering is not seen as a jump.
  s.AppendCallback([this, creature] { creature->SetPosition(creatureImageStartPos); });
  s.Append(DOTweenManager::TweenChangeAlphaImage(creatureImage.Get(), 1.0f, 0.5f));
  s.Append(DOTweenManager::TweenScale(creature, 1.3f, 0.25f));
  s.Append(DOTweenManager::TweenScale(creature, 1.0f, 0.25f).SetEase(tween::Ease::InBack));
  s.AppendCallback([this] { FinishQuiz(); });
  s.Append(DOTweenManager::TweenMoveTime(creature, finalPlace, 0.5f, false));
}

void QuizGameController::PlayLossSequence() {
  SceneObject* creature = creatureImage ? creatureImage->Owner() : nullptr;
  if (!creature) return;
  const Vec3 finalPlace{Owner()->Position().x + 2, creatureImageStartPos.y, creatureImageStartPos.z};

  tween::Sequence s = tween::TweenManager::Instance().CreateSequence();
  s.SetTarget(Id().Packed());
  // Needed for the "Ocean" theme, where ShowAnswerButtons has faded the creature out.
  s.Append(DOTweenManager::TweenChangeAlphaImage(creatureImage.Get(), 1.0f, 0.2f));
  s.Append(DOTweenManager::TweenMoveTime(creature, creatureImageStartPos, 0.2f, false));
  s.Append(DOTweenManager::TweenScale(creature, 1.3f, 0.25f));
  s.Append(DOTweenManager::TweenScale(creature, 1.0f, 0.25f).SetEase(tween::Ease::InBack));
  s.AppendCallback([this] { FinishQuiz(); });
  s.Append(DOTweenManager::TweenMoveTime(creature, finalPlace, 0.5f, false));
}

// Wins and losses both come here, so puzzleWinSprite and the clear sound follow either result. The
// sprite is swapped before the event, so listeners find the new picture in place.
void QuizGameController::FinishQuiz() {
  if (creatureImage) creatureImage->sprite = currentLevel->puzzleWinSprite;
  GameManager::OnFinishQuiz.Raise();
  AudioManager::PlayClearGameSFX();
}
