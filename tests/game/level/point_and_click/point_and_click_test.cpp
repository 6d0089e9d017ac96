/*
 * Plays the connect-the-points step by tapping points and checks what each tap reveals, reports
 * and finally finishes. A test fills the points template and the level, builds the step, and then
 * taps points in order, letting simulated time pass so the next point can appear. Step reports and
 * the finish time arrive through static events and are stored in the fixture for later checks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/points_template.h"
#include "game/level/point_and_click/point_and_click_game_controller.h"
#include "game/scenes/gameplay/minigame_layouts.h"
#include "platform/engine/ui/image.h"
#include "tests/game/level/minigame_fixture.h"

using engine::SceneObject;

namespace {

// A snapshot taken inside the event, since the point's state changes soon afterwards and could not
// be checked at the end of the test.
struct Report {
  int number;
  bool tappedStillHittable;  // the tap's animation has not begun yet
  double time;
};

// Holds the template that the level points to, so it lives as long as the step built from it.
class PointAndClickTest : public MinigameTest {
 protected:
  /// Three points far apart, so a tap hits only the one meant; two segments.
  void BuildThreePoints() {
    points.points = {{-0.3f, 0.3f}, {0.3f, 0.3f}, {0, -0.3f}};
    level.pointLevelPrefab = &points;
    // One entry per segment, so one fewer than the points: three points need two. Null sprites are
    // enough, as only visibility and colour are checked.
    level.linesSprite = {nullptr, nullptr};
    root = Build(BuildPointAndClickStep);
    Listen(GameManager::OnPlayerFinishAnyStep, [this](int n) {
      // Reports count from 1 and points from 0, so report 3 belongs to Point2.
      SceneObject* tapped = root->Find("Point" + std::to_string(n - 1));
      steps.push_back({n, tapped->GetComponent<engine::Image>()->raycastTarget, Now()});
    });
    Listen(GameManager::OnFinishPointAndClick, [this] { finishedAt = Now(); });
    Step();
  }
  SceneObject* Point(int i) const { return root->Find("Point" + std::to_string(i)); }
  // Segments are found by their order under "lines", so Line(0) joins the first two points.
  SceneObject* Line(int i) const { return root->Find("lines")->Child(i); }

  PointsTemplate points;
  SceneObject* root = nullptr;
  std::vector<Report> steps;
  double finishedAt = -1;
};

TEST_F(PointAndClickTest, TapsRevealSegmentsInOrderAndFinishAfterThePause) {
  BuildThreePoints();
  ASSERT_NE(Point(2), nullptr);
  EXPECT_TRUE(Point(0)->ActiveSelf());
  EXPECT_FALSE(Point(1)->ActiveSelf());

  // From the second tap on, tapping Point(i) reveals Line(i - 1), and 0.6 s is enough for the next
  // point to appear.
  Tap(Point(0));
  StepSeconds(0.6);
  EXPECT_TRUE(Point(1)->ActiveSelf());
  EXPECT_FALSE(Line(0)->ActiveSelf()) << "the first tap reveals no segment";

  Tap(Point(1));
  StepSeconds(0.6);
  EXPECT_TRUE(Line(0)->ActiveSelf());
  EXPECT_FLOAT_EQ(Line(0)->GetComponent<engine::Image>()->color.a, 1);
  EXPECT_FALSE(Line(1)->ActiveSelf());

  Tap(Point(2));
  // The finish delay is measured from here, after the release frame of the last tap.
  const double lastTap = Now();
  ASSERT_EQ(steps.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(steps[i].number, i + 1);
    EXPECT_TRUE(steps[i].tappedStillHittable) << "reported before the tap's animation";
  }
  StepSeconds(0.5);
  EXPECT_TRUE(Line(1)->ActiveSelf());

  while (finishedAt < 0 && Now() < lastTap + 3) Step();
  // 1.5 s pause after one scalePointTime of shrinking, to within a frame.
  EXPECT_NEAR(finishedAt - lastTap, 1.5 + 0.25, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(root->ActiveSelf());
  StepSeconds(0.3);
  EXPECT_FALSE(root->ActiveSelf()) << "hidden one scalePointTime after the finish";
}

// Had the second tap counted, there would be two reports and Point2 would be showing.
TEST_F(PointAndClickTest, ATappedPointCannotBeTappedAgain) {
  BuildThreePoints();
  Tap(Point(0));
  StepSeconds(0.6);
  Tap(Point(0));
  StepSeconds(0.6);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FALSE(Point(0)->GetComponent<engine::Image>()->raycastTarget);
  EXPECT_FALSE(Point(2)->ActiveSelf());
}

// The smallest path: one segment, revealed by the tap that also ends the step. The 2.2 s wait
// covers the 1.75 s finish delay.
TEST_F(PointAndClickTest, TwoPointsFinishOnTheSecondTap) {
  points.points = {{-0.3f, 0}, {0.3f, 0}};
  level.pointLevelPrefab = &points;
  level.linesSprite = {nullptr};
  root = Build(BuildPointAndClickStep);
  Listen(GameManager::OnFinishPointAndClick, [this] { finishedAt = Now(); });
  Step();
  Tap(Point(0));
  StepSeconds(0.6);
  EXPECT_FALSE(Line(0)->ActiveSelf());
  Tap(Point(1));
  StepSeconds(2.2);
  EXPECT_TRUE(Line(0)->ActiveSelf());
  // finishedAt starts at -1, so any time from zero up proves the event came.
  EXPECT_GE(finishedAt, 0);
}

}  // namespace
