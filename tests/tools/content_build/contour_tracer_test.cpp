/*
 * Checks how outlines are traced from a picture's alpha: Trace gives every loop, with holes
 * running the other way, and Silhouette gives just the outer one. Areas are compared with known
 * shapes, with some room for edge pixels.
 */
#include "tools/content_build/contour_tracer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/content_build/fixture.h"

namespace content_build {
namespace {

using testing::RenderFixture;

TEST(ContourTracerTest, OuterLoopsRunClockwiseAndHolesTheOtherWay) {
  Image square = RenderFixture("square_hole.svg", 256);
  std::vector<float> alpha;
  for (int y = 0; y < 256; ++y) {
    // Alpha is stored row by row and scaled to 0 to 1, so the 0.5 passed to Trace lies halfway.
    for (int x = 0; x < 256; ++x) alpha.push_back(square.Alpha(x, y) / 255.0f);
  }
  std::vector<Polyline> loops = ContourTracer::Trace(alpha, 256, 256, 0.5f);
  ASSERT_EQ(loops.size(), 2u);
  // The order of the loops is not relied on; the larger area is taken as the outer one.
  const Polyline& outer =
      std::fabs(loops[0].SignedArea()) > std::fabs(loops[1].SignedArea()) ? loops[0] : loops[1];
  const Polyline& hole = &outer == &loops[0] ? loops[1] : loops[0];
  EXPECT_TRUE(outer.Clockwise());
  EXPECT_FALSE(hole.Clockwise());
  // 150 x 150 pixels outside, 50 x 50 inside, give or take the half-pixel edges.
  EXPECT_NEAR(outer.SignedArea(), 150.0 * 150.0, 300.0);
  EXPECT_NEAR(-hole.SignedArea(), 50.0 * 50.0, 200.0);
}

TEST(ContourTracerTest, SilhouetteIgnoresHolesStartsAtTopAndGoesClockwise) {
  struct Case {
    const char* fixture;
    double area;
  };
  for (Case c : {Case{"circle.svg", M_PI * 320 * 320}, Case{"square_hole.svg", 600.0 * 600.0}}) {
    SCOPED_TRACE(c.fixture);
    std::optional<Polyline> outline = ContourTracer::Silhouette(RenderFixture(c.fixture));
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->Clockwise());
    // The square's hole must not be subtracted: 200 x 200 is 40,000 of 360,000, about 11 percent,
    // well beyond the 2 percent allowed.
    EXPECT_NEAR(outline->SignedArea(), c.area, c.area * 0.02);
    // Y grows downwards, so the top is the smallest y.
    float top = 1e9f;
    for (engine::Vec2 p : outline->Points()) top = std::min(top, p.y);
    EXPECT_NEAR((*outline)[0].y, top, 0.5);
    EXPECT_NEAR((*outline)[0].x, 512, 8);
    // Clockwise on screen: from the top the outline heads right.
    EXPECT_GT((*outline)[5].x, (*outline)[0].x);
  }
}

TEST(ContourTracerTest, EmptyPictureHasNoSilhouette) {
  EXPECT_FALSE(ContourTracer::Silhouette(Image(64, 64)));
}

}  // namespace
}  // namespace content_build
