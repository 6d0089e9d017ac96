// The idle hints of connect-the-dots and the jigsaw, shown through the tutorial framework, on
// the minigames' real steps and the framework's real screen, on the simulated clock.
#include "game/tutorial/minigame_hint.h"

#include <gtest/gtest.h>

#include <string>

#include "game/common/packaged_templates.h"
#include "game/core/jigsaw_template.h"
#include "game/core/points_template.h"
#include "game/level/jigsaw/pieces_controller.h"
#include "game/scenes/gameplay/minigame_layouts.h"
#include "game/scenes/tutorial/tutorial_canvas_layout.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/image.h"
#include "tests/game/level/minigame_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using JVT::Tutorial::TutorialManager;

// The framework counts real frames, the in-level hand fixed steps: they meet to within a frame.
constexpr int kFrameSlack = 1;
// The path takes its first step in the frame the hint shows, at 7 units a second.
constexpr float kFrameOfPath = 7.0f / 60 + 1e-3f;
// The in-level hand's wait turned into frames at 60 a second, so these tests follow the constant
// if it changes; a wait of 1.5 s gives 90 frames.
constexpr int kSpellFrames = static_cast<int>(TutorialController::DefaultWaitTime * 60);

// Builds a minigame step from small templates and watches the tutorial framework's hand. The
// canvas template has to be registered in SetUp before a test first asks for the manager, and the
// packaged templates are cleared on both sides so that one test's registration does not reach the
// next.
class MinigameHintTest : public MinigameTest {
 protected:
  void SetUp() override {
    MinigameTest::SetUp();
    engine::Resources::SetContentRoot(PIMBO_BINARY_DIR "/content");
    JVT::Common::PackagedTemplates::Clear();
    TutorialCanvasLayout::Register();
  }
  void TearDown() override {
    JVT::Common::PackagedTemplates::Clear();
    MinigameTest::TearDown();
  }

  /// Three points far apart, the first shown at once.
  SceneObject* BuildDots() {
    points.points = {{-0.3f, 0.3f}, {0.3f, 0.3f}, {0, -0.3f}};
    // The level is given the address of a fixture member, so the template must outlive the step
    // built from it. BuildJigsaw does the same with its pieces.
    level.pointLevelPrefab = &points;
    level.linesSprite = {nullptr, nullptr};
    SceneObject* root = Build(BuildPointAndClickStep);
    Step();
    return root;
  }
  /// Four pieces, shown and scattered.
  SceneObject* BuildJigsaw() {
    // Centres at plus and minus 0.25 with sides of 0.5 make four pieces that meet edge to edge and
    // fill a square of side 1.
    pieces.pieces = {{nullptr, {-0.25f, 0.25f}, {0.5f, 0.5f}},
                     {nullptr, {0.25f, 0.25f}, {0.5f, 0.5f}},
                     {nullptr, {-0.25f, -0.25f}, {0.5f, 0.5f}},
                     {nullptr, {0.25f, -0.25f}, {0.5f, 0.5f}}};
    level.jigsawLevelPrefab = &pieces;
    SceneObject* root = Build(BuildJigsawStep);
    Step();
    // No colouring step is built here, so the event that ends the colouring is raised by hand.
    GameManager::OnFinishColorImage.Raise();
    // Scattered 2.8 s after the board shows.
    while (!root->Find("Piece3")->GetComponent<PiecesController>()->isJigsawGameStart) Step();
    return root;
  }

  static TutorialManager* Tutorial() { return TutorialManager::Instance(); }
  static SceneObject* Hand() { return Tutorial()->pointerTrans.Get(); }
  // Asks for the state in the whole hierarchy, so a hand under an inactive parent counts as hidden
  // even if its own flag is set.
  static bool HandShown() { return Hand()->ActiveInHierarchy(); }
  /// Frames stepped until the framework's hand shows, at most `limit`; -1 when it did not.
  static int FramesUntilHand(int limit = 600) {
    // It steps before it looks, so the result is at least 1, even for a hand that was already up.
    // The default limit of 600 frames is ten seconds.
    for (int frames = 1; frames <= limit; ++frames) {
      Step();
      if (HandShown()) return frames;
    }
    return -1;
  }
  /// A tap where nothing of the minigames is.
  static void TapAside() {
    Press({20, 700});
    Release({20, 700});
  }

  /// Frames from a touch's end to the in-level hand's colouring hint: the level's quiet spell.
  int ColouringHandFrames() {
    // Measures the reference for the other hints. The event arms the colouring hint, and the tap
    // after it restarts the wait, so that counting starts at the end of a touch just as it does
    // for the minigames. The result is -1 if the hand stays away for 600 frames.
    SceneObject* hand = Build(BuildTutorialHand);
    Step();
    GameManager::OnFinishPointAndClick.Raise();
    TapAside();
    SceneObject* image = hand->Find("tutorialHandImage");
    for (int frames = 1; frames <= 600; ++frames) {
      Step();
      if (image->ActiveSelf()) return frames;
    }
    return -1;
  }

  PointsTemplate points;
  JigsawTemplate pieces;
};

TEST_F(MinigameHintTest, DotsAndJigsawHintAfterTheSameQuietSpellAsTheColouringHand) {
  // The colouring hand is measured first and the minigames are then held to the measured number as
  // well as to the constant, which ties the two hint systems together.
  const int colouring = ColouringHandFrames();
  ASSERT_GT(colouring, 0);
  EXPECT_NEAR(colouring, kSpellFrames, kFrameSlack);

  struct Case {
    const char* minigame;
    bool jigsaw;
  };
  for (Case c : {Case{"dots", false}, Case{"jigsaw", true}}) {
    SceneObject* root = c.jigsaw ? BuildJigsaw() : BuildDots();
    EXPECT_NEAR(FramesUntilHand(), kSpellFrames, kFrameSlack) << c.minigame << ": the first hint";
    TapAside();
    EXPECT_FALSE(HandShown()) << c.minigame << ": a touch sends it away";
    EXPECT_NEAR(FramesUntilHand(), colouring, kFrameSlack) << c.minigame << ": back after the next spell";
    // The parent goes too, and two steps let the removal take effect, so that the dots' hint
    // cannot show up in the jigsaw's round.
    engine::World::Destroy(root->Parent());
    Step(2);
  }
}

TEST_F(MinigameHintTest, AFingerHeldDownNeverSeesTheHintAndItsLiftingStartsTheSpell) {
  SceneObject* root = BuildJigsaw();
  SceneObject* piece = root->Find("Piece1");
  ASSERT_GT(FramesUntilHand(), 0);
  Press(ScreenPointOf(piece));
  EXPECT_FALSE(HandShown());
  // The finger moves once and then rests for four seconds, far longer than the spell. Neither the
  // lack of movement nor the time may bring the hand back while it is down.
  engine::Input::FeedPointerMove(ScreenPointOf(piece) + engine::Vec2{40, 0});
  StepSeconds(4);
  EXPECT_FALSE(HandShown()) << "a slow drag";
  // The release point is worked out afresh from where the piece is after the drag.
  Release(ScreenPointOf(piece));
  EXPECT_NEAR(FramesUntilHand(), kSpellFrames, kFrameSlack);
}

TEST_F(MinigameHintTest, TheDotsHintTapsJustBelowTheNextPoint) {
  SceneObject* root = BuildDots();
  // The lower edge of a point in world units: half its height, scaled by the parent, below its
  // position. With a height of 100, a parent scale of 0.01 and y = 2 this gives 1.5. The point's
  // own scale is left out.
  auto below = [](SceneObject* point) {
    return point->Position().y - point->LocalRect().height / 2 * point->Parent()->LossyScale().y;
  };
  SceneObject* first = root->Find("Point0");
  ASSERT_GT(FramesUntilHand(), 0);
  EXPECT_NEAR(Hand()->Position().x, first->Position().x, 1e-3);
  EXPECT_NEAR(Hand()->Position().y, below(first), 1e-3);

  Tap(first);
  SceneObject* second = root->Find("Point1");
  // The wait for the hand also gives the second point time to appear, which the next check relies
  // on.
  ASSERT_GT(FramesUntilHand(), 0);
  EXPECT_TRUE(second->ActiveSelf()) << "the point it taps is there";
  EXPECT_NEAR(Hand()->Position().x, second->Position().x, 1e-3);
  EXPECT_NEAR(Hand()->Position().y, below(second), 1e-3);
}

TEST_F(MinigameHintTest, TheDotsHintWaitsWhileSomethingCoversThePoints) {
  SceneObject* over = engine::World::CreateUIObject("intro");
  over->AddComponent<engine::Canvas>()->sortingOrder = 10;
  SceneObject* cover = engine::World::CreateUIObject("introPanel", over);
  // Anchors at opposite corners and a size delta of zero stretch the panel over its whole canvas,
  // and sorting order 10 puts that canvas in front of the points.
  cover->Rect().anchorMin = {0, 0};
  cover->Rect().anchorMax = {1, 1};
  cover->Rect().sizeDelta = {0, 0};
  cover->AddComponent<engine::Image>();
  BuildDots();
  // Five seconds hold several quiet spells, so a hint that ignored the cover would have shown by
  // now.
  StepSeconds(5);
  EXPECT_FALSE(HandShown());
  cover->SetActive(false);
  // The wait starts over when the cover goes instead of using the five seconds already passed. One
  // more frame of slack is allowed than elsewhere.
  EXPECT_NEAR(FramesUntilHand(), kSpellFrames, kFrameSlack + 1) << "counted from the frame it went";
}

TEST_F(MinigameHintTest, TheJigsawHintDragsALoosePieceHomeAndMovesOnWhenItComesHome) {
  SceneObject* root = BuildJigsaw();
  auto* first = root->Find("Piece0")->GetComponent<PiecesController>();
  ASSERT_GT(FramesUntilHand(), 0);
  const Vec3 start = Hand()->Position();
  // The hand has already taken one step along its path when it is first seen, so it may be off by
  // 7 / 60, about 0.117 units.
  EXPECT_NEAR(start.x, first->Owner()->Position().x, kFrameOfPath) << "on the piece";
  StepSeconds(0.25);
  const float before = Vec3::Distance(start, first->correctPosition);
  // A quarter of a second at 7 units a second is 1.75 units, so having come more than 1 unit
  // nearer leaves room for the frames at either end.
  EXPECT_LT(Vec3::Distance(Hand()->Position(), first->correctPosition), before - 1) << "on its way home";

  // The piece is put in place directly, without a drag. The step lets its controller notice that
  // it is home, which the assert below confirms before the hint is looked at.
  first->Owner()->SetPosition(first->correctPosition);
  Step();
  ASSERT_TRUE(first->isCorrectPosition);
  auto* second = root->Find("Piece1")->GetComponent<PiecesController>();
  EXPECT_FALSE(HandShown()) << "the spell starts again for the next piece";
  ASSERT_GT(FramesUntilHand(), 0);
  EXPECT_NEAR(Hand()->Position().x, second->Owner()->Position().x, kFrameOfPath);
}

TEST_F(MinigameHintTest, WinningOrLeavingEndsTheHintAndGivesTheFrameworkItsOwnWaits) {
  TutorialManager* tutorial = Tutorial();
  // Both waits are read before a minigame starts. The hints run on a shorter spell inside the same
  // framework, and these values must be back after a win as well as after the scene is destroyed.
  const float delay = tutorial->Setting()->DelayStartTime();
  const float noReact = tutorial->Setting()->NoReactTime();

  SceneObject* dots = BuildDots();
  ASSERT_GT(FramesUntilHand(), 0);
  for (const char* name : {"Point0", "Point1", "Point2"}) {
    Tap(dots->Find(name));
    // At 0.6 s apart the taps come faster than the quiet spell, so no hint gets in between them.
    StepSeconds(0.6);
  }
  EXPECT_EQ(FramesUntilHand(), -1) << "won";
  EXPECT_FLOAT_EQ(tutorial->Setting()->DelayStartTime(), delay);
  EXPECT_FLOAT_EQ(tutorial->Setting()->NoReactTime(), noReact);

  SceneObject* jigsaw = BuildJigsaw();
  ASSERT_GT(FramesUntilHand(), 0);
  // The second way out: the jigsaw is destroyed while its hint is showing, without having been
  // won.
  engine::World::Destroy(jigsaw->Parent());
  Step(2);
  EXPECT_FALSE(HandShown()) << "the scene went";
  EXPECT_EQ(FramesUntilHand(), -1);
  EXPECT_FLOAT_EQ(tutorial->Setting()->DelayStartTime(), delay);
  EXPECT_FLOAT_EQ(tutorial->Setting()->NoReactTime(), noReact);
}

}  // namespace
