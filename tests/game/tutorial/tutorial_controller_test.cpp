/*
 * Tests the hand that hints inside a level, which is driven by the game's events and an idle
 * timer. The end of connect-the-dots arms the colouring hint, the end of the colouring disarms it,
 * and the quiz event brings a pulsing hint over the answer it is given. The root object carries
 * position and scale while its child image is switched on and faded, so the tests look at both.
 */
#include "game/tutorial/tutorial_controller.h"

#include <gtest/gtest.h>

#include "game/scenes/gameplay/minigame_layouts.h"
#include "platform/engine/ui/image.h"
#include "tests/game/level/minigame_fixture.h"

using engine::SceneObject;

namespace {

class TutorialControllerTest : public MinigameTest {
 protected:
  void SetUp() override {
    MinigameTest::SetUp();
    root = Build(BuildTutorialHand);
    Step();
  }
  SceneObject* Hand() const { return root->Find("tutorialHandImage"); }
  float HandAlpha() const { return Hand()->GetComponent<engine::Image>()->color.a; }

  SceneObject* root = nullptr;
};

TEST_F(TutorialControllerTest, ColouringHintShowsAfterOneAndAHalfIdleSeconds) {
  GameManager::OnFinishPointAndClick.Raise();
  // Checks at 1.4 s and 1.6 s bracket the wait of 1.5 s without depending on the exact frame.
  StepSeconds(1.4);
  EXPECT_FALSE(Hand()->ActiveSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(Hand()->ActiveSelf());
  const float startX = root->Position().x;
  StepSeconds(1);
  EXPECT_GT(HandAlpha(), 0.99f);
  EXPECT_LT(root->Position().x, startX - 1) << "rubbing to the left";
}

TEST_F(TutorialControllerTest, HoldingThePointerNeverShowsTheHand) {
  GameManager::OnFinishPointAndClick.Raise();
  Press({100, 100});
  // Five seconds are more than three waits, so a held pointer has to keep the timer from running
  // out and not just delay it once.
  StepSeconds(5);
  EXPECT_FALSE(Hand()->ActiveSelf());
}

TEST_F(TutorialControllerTest, ATouchDuringTheHintFadesItAndRestartsTheWait) {
  GameManager::OnFinishPointAndClick.Raise();
  StepSeconds(2);
  ASSERT_TRUE(Hand()->ActiveSelf());
  Press({100, 100});
  Release({100, 100});
  StepSeconds(0.5);
  EXPECT_LT(HandAlpha(), 0.01f);
  // The root must be back at its start, or the next rub would begin wherever this one was broken
  // off.
  EXPECT_NEAR(root->Position().x, root->GetComponent<TutorialController>()->handImageStartPos.x, 1e-4);
}

TEST_F(TutorialControllerTest, NoHintBeforeColouringNorAfterIt) {
  StepSeconds(5);
  EXPECT_FALSE(Hand()->ActiveSelf()) << "connect-the-dots";
  GameManager::OnFinishPointAndClick.Raise();
  GameManager::OnFinishColorImage.Raise();
  StepSeconds(5);
  EXPECT_FALSE(Hand()->ActiveSelf()) << "the jigsaw";
}

TEST_F(TutorialControllerTest, QuizHintPulsesOverTheOtherAnswerUntilATouch) {
  // The hint takes its place from the object passed with the event. This one sits away from the
  // centre, so a hand that had not moved would fail the position checks.
  SceneObject* other = engine::World::CreateUIObject("answerButton1", canvas);
  other->Rect().anchoredPosition = {500, -100};
  Step();
  GameManager::OnChooseOneOfTwoCorrectAnswers.Raise(other);
  StepSeconds(1.4);
  EXPECT_FALSE(Hand()->ActiveSelf());
  StepSeconds(0.2);
  ASSERT_TRUE(Hand()->ActiveSelf());
  EXPECT_NEAR(root->Position().x, other->Position().x, 1e-4);
  EXPECT_NEAR(root->Position().y, other->Position().y, 1e-4);
  StepSeconds(0.5);
  const float grown = root->LocalScale().x;
  StepSeconds(5);
  // The scale is sampled half a second into the hint, where the pulse has to have passed 1.05.
  EXPECT_GT(grown, 1.05f);
  EXPECT_TRUE(Hand()->ActiveSelf()) << "stays until a touch";
  EXPECT_GT(HandAlpha(), 0.99f);
  GameManager::OnShowFinishQuizAnim.Raise();
  // There is no step after the event: it hides the hand within the call.
  EXPECT_FALSE(Hand()->ActiveSelf());
}

}  // namespace
