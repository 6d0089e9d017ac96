/*
 * Checks the easing curves as plain functions from time to value, then EasedValue, which applies a
 * curve between two end values. The curve tests cover end points, continuity, known points and
 * overshoot. The EasedValue tests cover scalars, vectors, colours and caller-supplied curves.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include "platform/engine/core/math.h"

namespace tween {
namespace {

// The end point and continuity test loops over this list, so an ease missing here is not covered
// by it.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InSine,   Ease::OutSine,
    Ease::InOutSine,   Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,   Ease::OutCirc,
    Ease::InOutCirc,   Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
};

TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Times outside 0 to 1 are clamped to the end values.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    // No curve jumps: a small step in time is a small step in value.
    for (int i = 0; i < 1000; ++i) {
      float t = i / 1000.0f;
      // The limit leaves room for the circular eases, which are vertical at one end: InCirc at
      // 0.999 is 1 - sqrt(1 - 0.998), about 0.955, so its last step is about 0.045.
      ASSERT_NEAR(Evaluate(ease, t), Evaluate(ease, t + 0.001f), 0.06f) << "at " << t;
    }
  }
}

TEST(Ease, MidpointsHaveTheirShape) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Points that are easy to work out by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InExpo at
  // 0.9 is 2^-1 = 0.5, InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutBounce first touches 1 at
  // 1 / 2.75.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},   {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::InExpo, 0.9f, 0.5f},       {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InCirc, 0.6f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  float highest = 0;
  // Samples the whole curve, so the test does not depend on where the peak lies.
  for (int i = 0; i <= 100; ++i) highest = std::max(highest, Evaluate(Ease::OutElastic, i / 100.0f));
  EXPECT_GT(highest, 1.1f);
}

TEST(EasedValue, InterpolatesEngineValueTypes) {
  using engine::Color;
  using engine::Vec2;
  using engine::Vec3;
  // InQuad at 0.5 is 0.25, so 2 + (4 - 2) * 0.25 = 2.5.
  EXPECT_FLOAT_EQ(EasedValue(2.0f, 4.0f, 0.5f, Ease::InQuad), 2.5f);
  EXPECT_EQ(EasedValue(Vec2{0, 0}, Vec2{4, 8}, 0.5f, Ease::Linear), (Vec2{2, 4}));
  EXPECT_EQ(EasedValue(Vec3{1, 1, 1}, Vec3{3, 3, 3}, 0.5f, Ease::OutQuad), (Vec3{2.5f, 2.5f, 2.5f}));
  EXPECT_EQ(EasedValue(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.25f, Ease::Linear),
            (Color{0.25f, 0.25f, 0.25f, 0.25f}));
  // The end points are the given values exactly, not a rounded from + (to - from).
  EXPECT_EQ(EasedValue(0.1f, 0.3f, 1.0f, Ease::Linear), 0.3f);
  EXPECT_FLOAT_EQ(EasedValue(0.0f, 10.0f, 0.5f, EaseCurve([](float t) { return t * t * t; })), 1.25f);
  // An empty curve acts as linear, hence the plain halfway value.
  EXPECT_FLOAT_EQ(EasedValue(0.0f, 10.0f, 0.5f, EaseCurve{}), 5.0f);
}

}  // namespace
}  // namespace tween
