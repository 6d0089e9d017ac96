/*
 * Cuts rendered fixtures into four to six pieces and checks them by pixel coverage and by probing
 * the tip of each joint's tab. Further tests look at the direction of the tabs within one band and
 * at the error texts for input that is refused.
 */
#include "tools/content_build/jigsaw_cutter.h"

#include <gtest/gtest.h>

#include "tests/tools/content_build/fixture.h"

namespace content_build {
namespace {

// Shifts a canvas point into the piece's own picture: with rect.x at 300, canvas x 340 reads
// column 40. The bounds are tested before Alpha is read, and a point outside them counts as not
// opaque.
bool OpaqueOnCanvas(const JigsawCutter::Piece& piece, engine::Vec2 p) {
  int x = static_cast<int>(p.x) - piece.rect.x, y = static_cast<int>(p.y) - piece.rect.y;
  return x >= 0 && y >= 0 && x < piece.rect.width && y < piece.rect.height && piece.picture.Alpha(x, y) > 200;
}

TEST(JigsawCutterTest, PiecesTileThePictureAndEveryJointHasATabAndAMatchingBlank) {
  struct Case {
    const char* fixture;
    int count;
  };
  for (Case c : {Case{"circle.svg", 4}, Case{"circle.svg", 5}, Case{"wide_ellipse.svg", 6},
                 Case{"square_hole.svg", 6}, Case{"tall_ellipse.svg", 5}}) {
    SCOPED_TRACE(std::string(c.fixture) + " in " + std::to_string(c.count));
    Image picture = testing::RenderFixture(c.fixture);
    std::string error;
    std::optional<JigsawCutter::Result> cut = JigsawCutter::Cut(picture, c.count, &error);
    ASSERT_TRUE(cut) << error;
    ASSERT_EQ(cut->pieces.size(), static_cast<size_t>(c.count));
    double sum = 0;
    for (const JigsawCutter::Piece& piece : cut->pieces) {
      // For 4 pieces the floor is a twelfth of the picture, a third of an even share.
      EXPECT_GT(piece.picture.Coverage(), picture.Coverage() / (3.0 * c.count))
          << "every piece gets a fair share";
      sum += piece.picture.Coverage();
    }
    // A gap between pieces lowers the sum and an overlap raises it; the net difference may be 0.2
    // percent.
    EXPECT_NEAR(sum, picture.Coverage(), picture.Coverage() * 0.002);
    // 2 + 2: two cuts and the divider in two; 2 + 3: three cuts, the divider in four; 3 + 3: four and three.
    size_t joints = c.count == 4 ? 4 : 7;
    ASSERT_EQ(cut->joints.size(), joints);
    for (const JigsawCutter::Joint& joint : cut->joints) {
      EXPECT_NE(joint.tabPiece, joint.blankPiece);
      EXPECT_TRUE(OpaqueOnCanvas(cut->pieces[joint.tabPiece], joint.tabTip));
      EXPECT_FALSE(OpaqueOnCanvas(cut->pieces[joint.blankPiece], joint.tabTip));
    }
  }
}

TEST(JigsawCutterTest, NeighbouringTabsPointOppositeWays) {
  std::optional<JigsawCutter::Result> cut =
      JigsawCutter::Cut(testing::RenderFixture("wide_ellipse.svg"), 6, nullptr);
  ASSERT_TRUE(cut);
  // The three pieces of the top band: the cuts between them alternate direction.
  int intoRight = 0, intoLeft = 0;
  for (const JigsawCutter::Joint& joint : cut->joints) {
    // Joints that involve the lower band's pieces, 3 to 5, are skipped; a blank with the higher
    // index means the tab points right.
    if (joint.tabPiece < 3 && joint.blankPiece < 3)
      (joint.blankPiece > joint.tabPiece ? intoRight : intoLeft)++;
  }
  EXPECT_EQ(intoRight, 1);
  EXPECT_EQ(intoLeft, 1);
}

TEST(JigsawCutterTest, RefusesCountsOutsideFourToSixAndEmptyPictures) {
  Image circle = testing::RenderFixture("circle.svg", 256);
  for (int count : {3, 7}) {
    std::string error;
    EXPECT_FALSE(JigsawCutter::Cut(circle, count, &error));
    EXPECT_NE(error.find("4, 5 or 6"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(JigsawCutter::Cut(Image(64, 64), 4, &error));
  EXPECT_NE(error.find("no opaque pixel"), std::string::npos) << error;
}

}  // namespace
}  // namespace content_build
