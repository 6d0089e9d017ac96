/*
 * Plays the quiz step by tapping answer buttons and checks hints, results, sticker unlocking and
 * the finish. Tests choose the level's correct and wrong answers first, then call Enter, which
 * builds the step, starts it with the jigsaw-finished event and waits until the buttons can be
 * tapped. Events fill the fixture's lists, which are compared after the feedback time has passed.
 * The Ocean test repeats the whole setup with different random seeds to meet both forms of the
 * question.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/answer.h"
#include "game/core/data_manager.h"
#include "game/core/sticker.h"
#include "game/level/quiz/quiz_game_controller.h"
#include "game/scenes/gameplay/minigame_layouts.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "tests/game/level/minigame_fixture.h"

using engine::SceneObject;

namespace {

class QuizTest : public MinigameTest {
 protected:
  // Clears the recorded results itself because the Ocean test calls it several times on one
  // fixture object. The level's answer lists are left alone, so they survive such a restart.
  void SetUp() override {
    MinigameTest::SetUp();
    results.clear();
    hinted.clear();
    finished = 0;
    // These names matter: Button looks a button up by its answer's name, and the sticker's name
    // forms its preference key.
    fish.name = "Fish";
    milk.name = "Milk";
    bone.name = "Bone";
    heart.name = "CatHeart";
    level.stickers = {&heart};
    Listen(GameManager::OnChooseOneOfTwoCorrectAnswers,
           [this](SceneObject* other) { hinted.push_back(other); });
    Listen(GameManager::OnFinishAnswerQuiz, [this](bool win) { results.push_back(win); });
    Listen(GameManager::OnFinishQuiz, [this] { ++finished; });
  }

  /// Builds the quiz and plays its entrance: creature move, question fade, buttons' jump.
  void Enter() {
    // The scene's sticker-book icon, where the won sticker flies.
    engine::World::CreateUIObject("collectionImage", canvas)->AddComponent<engine::Image>();
    root = Build(BuildQuizStep);
    quiz = root->Parent()->GetComponent<QuizGameController>();
    Step();
    GameManager::OnFinishJigsaw.Raise();
    // Covers the entrance, so the taps that follow reach buttons that are ready.
    StepSeconds(3.2);
  }
  SceneObject* Button(const Answer& answer) const { return root->Find(answer.name); }
  // The blocker is found from the step's parent, not under the root as the buttons are.
  SceneObject* Blocker() const { return root->Parent()->Find("quizBlockImage"); }

  Answer fish, milk, bone;
  Sticker heart;
  SceneObject* root = nullptr;
  QuizGameController* quiz = nullptr;
  std::vector<SceneObject*> hinted;
  std::vector<bool> results;
  int finished = 0;
};

// With two correct answers the first tap must only hint at the other button; the result comes with
// the second.
TEST_F(QuizTest, TwoCorrectAnswersHintTheOtherButtonThenWin) {
  level.correctAnswer = {&fish, &milk};
  Enter();
  ASSERT_NE(Button(fish), nullptr) << "buttons are named after their answers";
  ASSERT_NE(Button(milk), nullptr);

  Tap(Button(fish));
  EXPECT_TRUE(Blocker()->ActiveSelf()) << "input blocked while the feedback plays";
  // Just over a second lets the feedback end and the blocker lift, without which the second tap
  // would not get through.
  StepSeconds(1.1);
  ASSERT_EQ(hinted.size(), 1u);
  EXPECT_EQ(hinted[0], Button(milk));
  EXPECT_FALSE(Blocker()->ActiveSelf());
  EXPECT_TRUE(results.empty());

  Tap(Button(milk));
  StepSeconds(1.1);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(engine::Prefs::GetInt(DataManager::UnlockedStickerKey("CatHeart")), 1);
  EXPECT_TRUE(Blocker()->ActiveSelf()) << "stays blocked after the quiz";
  // A win takes far longer to finish than a wrong answer, which needs only one more second in the
  // next test.
  StepSeconds(6.5);
  EXPECT_EQ(finished, 1);
}

// The sticker's key must be absent altogether, not merely zero.
TEST_F(QuizTest, AWrongAnswerEndsWithoutAStickerAndStillFinishes) {
  level.correctAnswer = {&fish};
  level.wrongAnswer = {&bone};
  Enter();
  Tap(Button(bone));
  StepSeconds(1.1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(hinted.empty());
  EXPECT_FALSE(engine::Prefs::HasKey(DataManager::UnlockedStickerKey("CatHeart")));
  StepSeconds(1);
  EXPECT_EQ(finished, 1);
}

// Whichever question is drawn, the answer from the level's correct list is the big one.
TEST_F(QuizTest, OceanShowsTheBigAnswerAtScaleTwoUnderBothQuestions) {
  theme.name = "Ocean";
  level.correctAnswer = {&fish};
  level.wrongAnswer = {&bone};
  bool seen[2] = {false, false};
  // The question is drawn at random, so seeds are tried until both forms have appeared, at most
  // twelve times.
  for (uint64_t seed = 1; seed <= 12 && !(seen[0] && seen[1]); ++seed) {
    // The order matters: TearDown drops the old listeners, so nothing is recorded twice, and SetUp
    // resets the theme name and seeds the generator with 7, so both are set again after it.
    TearDown();
    RestartEngine();
    SetUp();
    theme.name = "Ocean";
    engine::Random::Seed(seed);
    Enter();
    seen[quiz->isReverseAnswer ? 1 : 0] = true;
    EXPECT_FLOAT_EQ(Button(fish)->LocalScale().x, 2) << "reversed " << quiz->isReverseAnswer;
    EXPECT_FLOAT_EQ(Button(bone)->LocalScale().x, 1) << "reversed " << quiz->isReverseAnswer;
    // The reversed question swaps which answer is right but not which is big: fish stays at scale
    // 2 while bone becomes the correct tap.
    const bool fishIsRight = !quiz->isReverseAnswer;
    EXPECT_EQ(quiz->correctAnswerList, std::vector<Answer*>{fishIsRight ? &fish : &bone});
    // With its background switched off the button still takes the tap.
    Tap(Button(fishIsRight ? fish : bone));
    StepSeconds(1.1);
    EXPECT_EQ(results, std::vector<bool>{true});
  }
  // Fails if twelve seeds gave only one form, since the other would then be untested.
  EXPECT_TRUE(seen[0] && seen[1]) << "both questions drawn";
}

}  // namespace
