/*
 * Runs Jump tweens frame by frame through a TweenManager and checks the height of the arc, the
 * touchdown between hops and the exact landing.
 */
#include "platform/tween/jump_property.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/core/math.h"
#include "platform/tween/tween_manager.h"
#include "tests/platform/tween/tween_test_clock.h"

namespace tween {
namespace {

using engine::Vec3;

TEST(Jump, LandsExactlyOnTheEndPointAtTheTopHalfway) {
  TweenManager manager;
  TestClock clock(manager);
  Vec3 value{0.1f, 0.2f, 0.3f};
  const Vec3 end{0.7f, -0.3f, 0.9f};
  bool completed = false;
  manager.Jump([&] { return value; }, [&](Vec3 v) { value = v; }, end, 5.0f, 1, 1.0).OnComplete([&] {
    completed = true;
  });
  clock.Frames(30);
  EXPECT_NEAR(value.x, 0.4f, 1e-4f);
  // Halfway between 0.2 and -0.3 the ground line is at -0.05; the full jump height of 5 comes on
  // top.
  EXPECT_NEAR(value.y, -0.05f + 5.0f, 1e-3f);
  clock.Frames(30);
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, end);
}

TEST(Jump, SeveralHopsTouchDownBetweenThem) {
  TweenManager manager;
  TestClock clock(manager);
  Vec3 value{};
  float highest = 0;
  manager.Jump([&] { return value; }, [&](Vec3 v) { value = v; }, Vec3{4, 0, 0}, 2.0f, 2, 1.0).OnUpdate([&] {
    // Two hops in 60 frames peak near frames 15 and 45, so the highest value is collected on each
    // update.
    highest = std::max(highest, value.y);
  });
  clock.Frames(30);
  // Frame 30 is the touchdown between the hops: no height, half the distance.
  EXPECT_NEAR(value.y, 0.0f, 1e-4f);
  EXPECT_NEAR(value.x, 2.0f, 1e-4f);
  clock.Frames(30);
  EXPECT_NEAR(highest, 2.0f, 1e-3f);
  EXPECT_EQ(value, (Vec3{4, 0, 0}));
}

}  // namespace
}  // namespace tween
