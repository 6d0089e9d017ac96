/*
 * Traces the fixture circle and checks the points and line segments laid along its contour. The
 * known centre (512, 512) and radius 320 let the expected place of a point be worked out from its
 * angle alone.
 */
#include "tools/content_build/outline_painter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/content_build/fixture.h"
#include "tools/content_build/contour_tracer.h"
#include "tools/content_build/sprite_file.h"

namespace content_build {
namespace {

// The tests only read the contour, so it is traced once and shared; a test that changed it would
// affect those after it.
class OutlinePainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    circle = new Polyline(*ContourTracer::Silhouette(testing::RenderFixture("circle.svg")));
  }
  static void TearDownTestSuite() { delete circle; }
  static Polyline* circle;
};
Polyline* OutlinePainterTest::circle = nullptr;

TEST_F(OutlinePainterTest, PointsStartAtTopRunClockwiseEvenlyAndCloseTheLoop) {
  for (int count : {6, 8, 12}) {
    SCOPED_TRACE(count);
    std::vector<engine::Vec2> points = OutlinePainter::PointsAlong(*circle, count);
    ASSERT_EQ(points.size(), static_cast<size_t>(count));
    EXPECT_NEAR(points[0].x, 512, 4);
    EXPECT_NEAR(points[0].y, 512 - 320, 4);
    EXPECT_NEAR(points.back().x, points.front().x, 1);
    EXPECT_NEAR(points.back().y, points.front().y, 1);
    // The last point repeats the first, so count points make count - 1 steps: 6 points are 72
    // degrees apart.
    const double step = 2 * M_PI / (count - 1);
    for (int k = 0; k + 1 < count; ++k) {
      // Angle measured clockwise on screen from straight up.
      double angle = std::atan2(points[k].x - 512, 512 - points[k].y);
      double expected = std::remainder(k * step, 2 * M_PI);
      // The remainder brings the difference into -pi to pi, so an angle just left of the top does
      // not look a full turn off.
      EXPECT_NEAR(std::remainder(angle - expected, 2 * M_PI), 0, 0.03) << "point " << k;
      EXPECT_NEAR((points[k] - engine::Vec2{512, 512}).Length(), 320, 4) << "point " << k;
    }
  }
}

TEST_F(OutlinePainterTest, EachTrimmedSegmentCoversItsTwoPointsAndNoOther) {
  const int count = 7;
  std::vector<engine::Vec2> points = OutlinePainter::PointsAlong(*circle, count);
  auto opaqueAt = [](const TrimmedSprite& sprite, engine::Vec2 p) {
    // The trimmed picture starts at rect, so the canvas point is rounded to a pixel and shifted by
    // it.
    int x = static_cast<int>(std::lround(p.x)) - sprite.rect.x,
        y = static_cast<int>(std::lround(p.y)) - sprite.rect.y;
    return x >= 0 && y >= 0 && x < sprite.rect.width && y < sprite.rect.height &&
           sprite.picture.Alpha(x, y) > 128;
  };
  for (int k = 0; k + 1 < count; ++k) {
    SCOPED_TRACE(k);
    TrimmedSprite segment = SpriteFile::Trim(OutlinePainter::Segment(*circle, count, k, 1024));
    EXPECT_EQ(segment.canvasWidth, 1024);
    EXPECT_LT(segment.rect.width * segment.rect.height, 1024 * 1024 / 2)
        << "a segment is trimmed to its stroke";
    EXPECT_TRUE(opaqueAt(segment, points[k]));
    EXPECT_TRUE(opaqueAt(segment, points[k + 1]));
    for (int other = 0; other + 1 < count; ++other) {
      // Segment k joins points k and k + 1. The last one, k = 5 of 7 points, ends at point 6,
      // which lies on point 0, so it may cover point 0 too.
      if (other != k && other != k + 1 && !(k + 1 == count - 1 && other == 0)) {
        EXPECT_FALSE(opaqueAt(segment, points[other])) << "reaches point " << other;
      }
    }
  }
}

}  // namespace
}  // namespace content_build
