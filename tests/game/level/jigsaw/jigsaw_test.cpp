/*
 * Plays the jigsaw step on a simulated clock and checks scattering, dragging, snapping and
 * completion. The fixture builds a four-piece step, then raises the colouring-finished event to
 * start it, and every test waits out the scatter before it expects a piece to be movable. Tests
 * move pieces either through pointer input or by setting positions directly, then advance frames
 * so the step can react. Results come back through the game's static events, which the fixture
 * records in its fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/jigsaw_template.h"
#include "game/level/jigsaw/drag_and_drop.h"
#include "game/level/jigsaw/pieces_controller.h"
#include "game/scenes/gameplay/minigame_layouts.h"
#include "tests/game/level/minigame_fixture.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

class JigsawTest : public MinigameTest {
 protected:
  // The template must be filled and hung on the level before Build, which lays the step out from
  // it. Listeners are added before the start event, so no report is missed.
  void SetUp() override {
    MinigameTest::SetUp();
    // With half-size pieces centred at plus or minus 0.25, the four tile a square from -0.5 to 0.5
    // without overlapping.
    pieces.pieces = {{nullptr, {-0.25f, 0.25f}, {0.5f, 0.5f}},
                     {nullptr, {0.25f, 0.25f}, {0.5f, 0.5f}},
                     {nullptr, {-0.25f, -0.25f}, {0.5f, 0.5f}},
                     {nullptr, {0.25f, -0.25f}, {0.5f, 0.5f}}};
    level.jigsawLevelPrefab = &pieces;
    root = Build(BuildJigsawStep);
    // The drag component sits on the step's parent, not on the root that holds the pieces.
    drag = root->Parent()->GetComponent<DragAndDrop>();
    Listen(GameManager::OnPlayerFinishAnyStep, [this](int n) { steps.push_back(n); });
    Listen(GameManager::OnFinishJigsaw, [this] { finishedAt = Now(); });
    Step();
    GameManager::OnFinishColorImage.Raise();
  }
  SceneObject* Piece(int i) const { return root->Find("Piece" + std::to_string(i)); }
  PiecesController* Controller(int i) const { return Piece(i)->GetComponent<PiecesController>(); }
  /// Past the scatter (2.8 s after the step is shown).
  static void WaitForScatter() { StepSeconds(3); }

  // The level keeps only a pointer to this, so it is a field that outlives the built step.
  JigsawTemplate pieces;
  SceneObject* root = nullptr;
  DragAndDrop* drag = nullptr;
  std::vector<int> steps;
  // Negative means the finish event has not been raised.
  double finishedAt = -1;
};

TEST_F(JigsawTest, PiecesScatterFromTheirHomesToDistinctPlaces) {
  // At 0.8 s the pieces still rest at home, so this position can be compared with the recorded
  // correctPosition.
  StepSeconds(0.8);
  const Vec3 home = Piece(0)->Position();
  WaitForScatter();
  EXPECT_NEAR(Controller(0)->correctPosition.x, home.x, 1e-4);
  EXPECT_NEAR(Controller(0)->correctPosition.y, home.y, 1e-4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Controller(i)->isJigsawGameStart);
    // 1.5 is also the snapping distance, so no piece may land where it would snap home by itself.
    EXPECT_GT(Vec3::Distance(Piece(i)->Position(), Controller(i)->correctPosition), 1.5f);
    for (int j = 0; j < i; ++j) EXPECT_GT(Vec3::Distance(Piece(i)->Position(), Piece(j)->Position()), 0.1f);
  }
}

// Pieces are placed without any drag, which shows that snapping is checked on a frame, not only on
// a drop.
TEST_F(JigsawTest, SnapsOnlyCloserThanOneAndAHalfUnits) {
  WaitForScatter();
  struct Case {
    int piece;
    float offset;
    bool snaps;
  };
  for (Case c : {Case{0, 1.49f, true}, Case{1, 1.5f, false}, Case{2, -1.2f, true}}) {
    PiecesController* piece = Controller(c.piece);
    Piece(c.piece)->SetPosition(piece->correctPosition + Vec3{c.offset, 0, 0});
    Step();
    EXPECT_EQ(piece->isCorrectPosition, c.snaps) << "offset " << c.offset;
  }
  // The reported number counts pieces home and is not a piece index: pieces 0 and 2 snap and
  // report 1 and 2.
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(JigsawTest, ADraggedPieceStaysInsideThePlayArea) {
  WaitForScatter();
  Press(ScreenPointOf(Piece(0)));
  ASSERT_EQ(drag->selectedPiece.Get(), Piece(0));
  EXPECT_TRUE(Controller(0)->isSelected);
  // Read after the press, so the checks below cover the depth during the drag only.
  const float z = Piece(0)->Position().z;
  struct Case {
    engine::Vec2 screen;
    float x, y;
  };
  // Far-off pointers expose the limits: x stays within -5.5 to 6 and y within -4 to 4. Screen y
  // runs downwards, so the pointer at -50000 gives the upper limit, 4.
  for (Case c : {Case{{-50000, -50000}, -5.5f, 4}, Case{{50000, 50000}, 6, -4}}) {
    engine::Input::FeedPointerMove(c.screen);
    Step();
    EXPECT_FLOAT_EQ(Piece(0)->Position().x, c.x);
    EXPECT_FLOAT_EQ(Piece(0)->Position().y, c.y);
    EXPECT_FLOAT_EQ(Piece(0)->Position().z, z);
  }
  Release({50000, 50000});
  EXPECT_EQ(drag->selectedPiece.Get(), nullptr);
  EXPECT_FALSE(Controller(0)->isSelected);
}

TEST_F(JigsawTest, ADropNearHomeSnapsAndReportsThePieceHome) {
  std::vector<Vec3> homes;
  Listen(GameManager::OnCorrectPuzzlePiece, [&homes](Vec3 at) { homes.push_back(at); });
  WaitForScatter();
  const Vec3 home = Controller(3)->correctPosition;
  Press(ScreenPointOf(Piece(3)));
  engine::Input::FeedPointerMove(ScreenPointOf(home));
  Step();
  EXPECT_FALSE(Controller(3)->isCorrectPosition) << "no snap while held";
  Release(ScreenPointOf(home));
  Step();
  ASSERT_TRUE(Controller(3)->isCorrectPosition);
  // Exact equality, because the snap must put the piece on its home and not merely near it.
  EXPECT_EQ(Piece(3)->Position().x, home.x);
  EXPECT_EQ(Piece(3)->SiblingIndex(), 0) << "drawn behind the loose pieces";
  ASSERT_EQ(homes.size(), 1u);
  EXPECT_EQ(homes[0].y, home.y);
}

TEST_F(JigsawTest, PressingAScatteringOrAHomePiecePicksNothing) {
  StepSeconds(1.5);
  Tap(Piece(0));
  EXPECT_EQ(drag->selectedPiece.Get(), nullptr) << "during the scatter";
  WaitForScatter();
  // Placing the piece by hand brings it home without a drag, so the press that follows is the
  // first one it gets.
  Piece(1)->SetPosition(Controller(1)->correctPosition);
  Step();
  ASSERT_TRUE(Controller(1)->isCorrectPosition);
  Press(ScreenPointOf(Piece(1)));
  EXPECT_EQ(drag->selectedPiece.Get(), nullptr) << "a home piece";
}

TEST_F(JigsawTest, CompletionTakesTwoPointSevenSecondsWithFourPieces) {
  WaitForScatter();
  // All four come home in the same frame, yet each must still be reported with its own number.
  for (int i = 0; i < 4; ++i) Piece(i)->SetPosition(Controller(i)->correctPosition);
  Step();
  // The wait below gives up after 4 s, so a finish that never comes leaves finishedAt at -1 and
  // fails the check instead of hanging.
  const double lastHome = Now();
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
  while (finishedAt < 0 && Now() < lastHome + 4) Step();
  EXPECT_NEAR(finishedAt - lastHome, 2.7, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
