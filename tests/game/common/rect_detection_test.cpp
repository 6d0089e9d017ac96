/*
 * Tests a world-space rectangle built from a UI object's size times a scale and centred on the
 * object's position. CheckIn tests a point or an object against it, NearPos clamps a point into
 * it, and ChangeRect moves the detection to another object.
 */
#include "game/common/rect_detection.h"

#include <gtest/gtest.h>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace JVT::ActionLib {
namespace {

using engine::Vec3;

class RectDetectionTest : public engine::WorldTest {
 protected:
  // A 200 x 100 panel whose pivot, in its corner, stands at world (3, 4).
  engine::SceneObject* MakePanel() {
    engine::SceneObject* panel = engine::World::CreateUIObject("Panel");
    panel->Rect().sizeDelta = {200, 100};
    panel->Rect().pivot = {0, 0};
    panel->SetPosition({3, 4, 0});
    return panel;
  }
};

TEST_F(RectDetectionTest, LeftAndBottomEdgesAreInsideRightAndTopAreNot) {
  const RectDetection detection(MakePanel(), 0.01f);  // 2 x 1 world units around (3, 4)
  struct Case {
    Vec3 point;
    bool inside;
  };
  // The bounds are x from 2 to 4 and y from 3.5 to 4.5. Points at x = 2 or y = 3.5 count, those at
  // x = 4 or y = 4.5 don't, and z is ignored.
  const Case cases[] = {
      {{3, 4, 9}, true},     {{2, 3.5f, 0}, true},   {{4, 4, 0}, false},
      {{3, 4.5f, 0}, false}, {{1.99f, 4, 0}, false}, {{3.99f, 4.49f, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detection.CheckIn(c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
}

TEST_F(RectDetectionTest, NearPosClampsIntoTheRectangleAndKeepsZ) {
  RectDetection detection(MakePanel(), 0.01f);
  // x 10 is cut to 4 and y 0 is raised to 3.5. The result may lie on the right edge, which CheckIn
  // counts as outside.
  EXPECT_EQ(detection.NearPos({10, 0, 7}), (Vec3{4, 3.5f, 7}));
  EXPECT_EQ(detection.NearPos({3, 4, 1}), (Vec3{3, 4, 1}));

  engine::SceneObject* other = engine::World::CreateUIObject("Other");
  other->Rect().sizeDelta = {100, 100};
  // The scale of 0.01 is kept, so 100 units become 1, centred on the origin.
  detection.ChangeRect(other);
  EXPECT_TRUE(detection.CheckIn(other));
  EXPECT_EQ(detection.Bounds(), (engine::Rect{-0.5f, -0.5f, 1, 1}));
}

}  // namespace
}  // namespace JVT::ActionLib
