/*
 * Checks shakes in two ways: as tweens played through a seeded TweenManager, with the value
 * recorded after each frame, and as the bare list of offsets from MakeShakePattern. The tests
 * cover the exact return to the start, the size and fading of the swings, snapping, and that equal
 * seeds give equal paths.
 */
#include "platform/tween/shake_property.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/tween/tween_manager.h"
#include "tests/platform/tween/tween_test_clock.h"

namespace tween {
namespace {

using engine::Vec3;

// path holds the value after each frame; end repeats the last of them.
struct ShakeRun {
  std::vector<Vec3> path;
  Vec3 end;
};

// Creates and seeds a manager of its own per run, so the path depends on the arguments alone and
// not on earlier shakes.
ShakeRun RunShake(uint64_t seed, Vec3 start, Vec3 strength, ShakeSettings settings) {
  TweenManager manager;
  manager.Seed(seed);
  Vec3 value = start;
  ShakeRun run;
  manager.Shake([&] { return value; }, [&](Vec3 v) { value = v; }, 1.0, strength, settings);
  // 60 frames cover the shake's whole 1 s, so the last value is the finished one.
  for (int i = 0; i < 60; ++i) {
    manager.Update(TestClock::kFrame, TestClock::kFrame);
    run.path.push_back(value);
  }
  run.end = value;
  return run;
}

float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}

TEST(Shake, EndsExactlyAtItsStartAndStaysWithinStrength) {
  const Vec3 start{1.3f, -2.7f, 0.1f};
  ShakeRun run = RunShake(1, start, {30, 30, 30}, {.vibrato = 30, .randomness = 90});
  EXPECT_EQ(run.end, start);
  float farthest = 0;
  for (Vec3 p : run.path) farthest = std::max(farthest, Distance(p, start));
  EXPECT_GT(farthest, 5.0f);
  // Strength limits each axis separately; with 30 on all three the farthest corner is 30 *
  // sqrt(3), about 52, away.
  EXPECT_LE(farthest, 30.0f * std::sqrt(3.0f));
}

TEST(Shake, FadesOutAndKeepsStillAxesStill) {
  const Vec3 start{0, 0, 0};
  ShakeRun run = RunShake(2, start, {0, 0, 45}, {.vibrato = 10, .randomness = 90, .fadeOut = true});
  float early = 0, late = 0;
  for (size_t i = 0; i < run.path.size(); ++i) {
    ASSERT_EQ(run.path[i].x, 0.0f);
    ASSERT_EQ(run.path[i].y, 0.0f);
    // Compares the peaks of the first and last quarter of the 60 frames, as single frames may pass
    // through zero at any time.
    if (i < 15) early = std::max(early, std::abs(run.path[i].z));
    if (i >= 45) late = std::max(late, std::abs(run.path[i].z));
  }
  EXPECT_LT(late, early);
  EXPECT_EQ(run.end, start);
}

TEST(Shake, SameSeedShakesTheSameWaySnappedToWholeUnits) {
  ShakeSettings snapped{.vibrato = 20, .snapping = true};
  ShakeRun first = RunShake(9, {}, {10, 10, 0}, snapped);
  ShakeRun again = RunShake(9, {}, {10, 10, 0}, snapped);
  ShakeRun other = RunShake(10, {}, {10, 10, 0}, snapped);
  EXPECT_EQ(first.path, again.path);
  EXPECT_NE(first.path, other.path);
  // The shake starts at 0, so whole offsets give whole values.
  for (Vec3 p : first.path) ASSERT_EQ(p.x, std::round(p.x));
}

TEST(Shake, WithoutRandomnessSwingsStraightBack) {
  std::vector<ShakeOffset> points;
  RandomSource random(3);
  points = MakeShakePattern(random, 1.0, {1, 1, 1}, {.vibrato = 4, .randomness = 0, .fadeOut = false});
  ASSERT_EQ(points.size(), 5u);
  // Points 1 to 3 are the swings between the two ends. Without randomness and fading, each is the
  // one before it with its sign flipped.
  EXPECT_NEAR(points[1].x, -points[2].x, 1e-5f);
  EXPECT_NEAR(points[2].y, -points[3].y, 1e-5f);
  EXPECT_EQ(points.front().x, 0.0f);
  EXPECT_EQ(points.back().z, 0.0f);
}

}  // namespace
}  // namespace tween
