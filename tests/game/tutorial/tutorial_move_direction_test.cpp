/*
 * Checks that a swipe hint moves its hand along the screen's own axes, from the right starting
 * point and in the right direction. The fixture builds a canvas with a centre point and four
 * points around it, then starts the hint in one of its two forms, by direction or by orientation.
 * Both tests sample the hand twice through Run and compare the two positions.
 */
#include "game/tutorial/tutorial_move_direction.h"

#include <gtest/gtest.h>

#include "game/scenes/scene_layout.h"
#include "platform/engine/render/canvas.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace JVT::Tutorial {
namespace {

using engine::SceneObject;

// A start position may be off by about 0.1177: 7/60 for the one frame already travelled, plus
// 0.001 of slack.
constexpr float kFrameOfPath = 7.0f / 60 + 1e-3f;

class TutorialMoveDirectionTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    SceneObject* canvas = engine::World::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    swipe = canvas->AddComponent<TutorialMoveDirection>();
    SceneObject* centre = SceneLayout::Centred("Centre", canvas, {0, 0}, {10, 10});
    swipe->tutPoint = centre;
    swipe->leftPoint = SceneLayout::Centred("Left", centre, {-300, 0}, {10, 10});
    swipe->rightpPoint = SceneLayout::Centred("Right", centre, {300, 0}, {10, 10});
    swipe->upPoint = SceneLayout::Centred("Up", centre, {0, 200}, {10, 10});
    swipe->downPoint = SceneLayout::Centred("Down", centre, {0, -200}, {10, 10});
    // Turned a quarter: a swipe still goes the screen's way.
    centre->SetLocalEulerAngles({0, 0, 90});
    // With the quarter turn still applied, the left and right points would lie straight above and
    // below the centre, and the checks on x below could not hold.
    Step();
  }
  // Where the hand is the moment the hint shows (one frame along), and a tenth of a second later.
  void Run(engine::Vec3& start, engine::Vec3& soon) {
    // ASSERT_TRUE needs a function that returns void, so the two positions go back through
    // references.
    ASSERT_TRUE(StepUntilHandShows(3.1));
    start = Hand()->Position();
    StepSeconds(0.1);
    soon = Hand()->Position();
  }

  TutorialMoveDirection* swipe = nullptr;
};

TEST_F(TutorialMoveDirectionTest, ASwipeLeftRunsFromTheCentreTowardsTheLeftPoint) {
  swipe->StartTut(Common::Direction::Left, Gesture::Hold, false, 0);
  engine::Vec3 start, soon;
  Run(start, soon);
  EXPECT_NEAR(start.x, swipe->tutPoint->Position().x, kFrameOfPath);
  EXPECT_LT(soon.x, start.x - 0.3f);
  EXPECT_NEAR(soon.y, start.y, 1e-3);
  EXPECT_EQ(Hand()->LocalScale().x, -1);
}

TEST_F(TutorialMoveDirectionTest, AHorizontalSwipeRunsFromTheLeftPointToTheRightPoint) {
  swipe->StartTut(Common::Orientation::Horizontal, Gesture::Hold, true, 1);
  engine::Vec3 start, soon;
  Run(start, soon);
  EXPECT_NEAR(start.x, swipe->leftPoint->Position().x, kFrameOfPath);
  // Tells this swipe apart from the one to the left, which sets out from the centre.
  EXPECT_LT(start.x, swipe->tutPoint->Position().x);
  EXPECT_GT(soon.x, start.x + 0.3f);
}

}  // namespace
}  // namespace JVT::Tutorial
