/*
 * Plays clips on world objects frame by frame and reads the result off the position, scale or
 * colour they drive. Two small clips serve most tests: a looping pulse relative to the object's
 * starting scale, and a slide with absolute positions that plays once. The tests cover what
 * happens at the start, the end, a restart and a stop, which component receives alpha, and clips
 * that start on activation.
 */
#include "platform/engine/animation/animation.h"

#include <gtest/gtest.h>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

// The attention pulse of a connect-the-dots point: up by a fifth and back, over a second.
AnimationClip Pulse() {
  // The keys are factors on the scale the object has when the clip starts. First and last are
  // equal, so the loop has no jump.
  return AnimationClip("Pulse").Looping().WithUniformScale({{0, 1}, {0.5f, 1.2f}, {1, 1}});
}

// Absolute keys a test can read off directly.
AnimationClip Slide() {
  return AnimationClip("Slide").WithPosition({{0, {0, 0, 0}}, {1, {2, 4, 0}}}, Interpolation::Linear, false);
}

class AnimationTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    object = World::CreateObject("Point");
    animation = object->AddComponent<Animation>();
    animation->AddClip(Pulse());
    animation->AddClip(Slide());
  }

  SceneObject* object = nullptr;
  Animation* animation = nullptr;
};

TEST(AnimationCurveTest, HoldsTheEndsAndInterpolatesBetweenKeys) {
  // Before the first key the curve holds 10, after the last it holds 0. Linear at 3 is halfway
  // from 20 to 0, so 10. Smooth weighs the fraction t as 3t² - 2t³: at 3.5, t is 0.75, the weight
  // 0.84375, and 20 - 20 * 0.84375 = 3.125.
  AnimationCurve<float> curve{{{1, 10}, {2, 20}, {4, 0}}};
  struct Case {
    Interpolation interpolation;
    float time, expected;
  };
  const Case cases[] = {
      {Interpolation::Linear, 0, 10},           {Interpolation::Linear, 1, 10},
      {Interpolation::Linear, 1.5f, 15},        {Interpolation::Linear, 2, 20},
      {Interpolation::Linear, 3, 10},           {Interpolation::Linear, 9, 0},
      {Interpolation::Smooth, 1.25f, 11.5625f},  // eases out of the key: 10 + 10 * 0.15625
      {Interpolation::Smooth, 1.5f, 15},        {Interpolation::Smooth, 3.5f, 3.125f},
  };
  for (const Case& c : cases) {
    curve.interpolation = c.interpolation;
    EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected) << "at " << c.time;
  }
}

TEST_F(AnimationTest, AppliesTheKeysOnGameTime) {
  ASSERT_TRUE(animation->Play("Slide"));
  EXPECT_EQ(object->LocalPosition(), (Vec3{0, 0, 0})) << "the first key shows at once";
  // At half speed one second of frames is 0.5 s of the clip, halfway to {2, 4, 0}.
  Time::SetTimeScale(0.5f);
  StepSeconds(1.0);
  EXPECT_NEAR(object->LocalPosition().x, 1, 1e-4);
  EXPECT_NEAR(object->LocalPosition().y, 2, 1e-4);
}

TEST_F(AnimationTest, AClipPlayedOnceEndsOnItsLastKeyAndALoopStartsOver) {
  animation->Play("Slide");
  StepSeconds(1.5);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(object->LocalPosition(), (Vec3{2, 4, 0}));

  animation->Play("Pulse");
  EXPECT_TRUE(animation->IsPlaying("Pulse"));
  EXPECT_FALSE(animation->IsPlaying("Slide"));
  // 1.25 s is 0.25 s into the second round, halfway from 1 to 1.2.
  StepSeconds(1.25);
  EXPECT_TRUE(animation->IsPlaying("Pulse"));
  EXPECT_NEAR(object->LocalScale().x, 1.1f, 1e-3) << "a quarter into its second round";
}

TEST_F(AnimationTest, ThePulseIsRelativeToTheScaleTheObjectHadWhenItStarted) {
  object->SetLocalScale({-0.5f, 0.5f, 1});  // a mirrored, shrunken point
  animation->Play("Pulse");
  // The peak of the pulse: -0.5 * 1.2 = -0.6, so the mirroring is kept.
  StepSeconds(0.5);
  EXPECT_NEAR(object->LocalScale().x, -0.6f, 1e-3);
  EXPECT_NEAR(object->LocalScale().y, 0.6f, 1e-3);

  // At this moment the scale is 0.6. Taking that as the new base would make the pulse grow with
  // each restart, so the clip must go back to the 0.5 it first started from.
  animation->Play("Pulse");  // again, while it plays
  EXPECT_NEAR(object->LocalScale().y, 0.5f, 1e-4) << "restarting must not build on the pulse";
}

TEST_F(AnimationTest, StopLeavesTheObjectToWhoeverMovesItNext) {
  object->SetLocalScale({2, 2, 2});
  animation->Play("Pulse");
  StepSeconds(0.5);
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_NEAR(object->LocalScale().x, 2.4f, 1e-3) << "stays where the clip had it";
  object->SetLocalScale({0, 0, 0});  // as the game's shrink tween does
  // A stopped animation must not write the scale again, or it would undo the zero set by someone
  // else.
  Step(3);
  EXPECT_EQ(object->LocalScale(), (Vec3{0, 0, 0}));

  object->SetLocalScale({2, 2, 2});
  animation->Play("Pulse");
  StepSeconds(0.5);
  // Passing true puts back the scale from before the clip, where a plain Stop leaves 2.4.
  animation->Stop(true);
  EXPECT_EQ(object->LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(AnimationTest, AlphaGoesToTheCanvasGroupBeforeThePicture) {
  AnimationClip fade = AnimationClip("FadeIn").WithAlpha({{0, 0}, {1, 1}});
  SceneObject* card = World::CreateUIObject("Card");
  auto* image = card->AddComponent<Image>();
  auto* cardAnimation = card->AddComponent<Animation>();
  cardAnimation->AddClip(fade);
  cardAnimation->Play("FadeIn");
  StepSeconds(0.5);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3);

  // Added after the first fade began; the next Play must find it and fade the group in place of
  // the image.
  auto* group = card->AddComponent<CanvasGroup>();
  cardAnimation->Play("FadeIn");
  StepSeconds(0.25);
  EXPECT_NEAR(group->alpha, 0.25f, 1e-3);

  SceneObject* world = World::CreateObject("Vehicle");
  auto* sprite = world->AddComponent<SpriteRenderer>();
  auto* worldAnimation = world->AddComponent<Animation>();
  worldAnimation->AddClip(fade);
  worldAnimation->Play("FadeIn");
  // Longer than the one-second clip, so the sprite, the target on an object with neither group nor
  // image, ends at exactly 1.
  StepSeconds(1.5);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
}

TEST_F(AnimationTest, PlaysTheDefaultClipWhenShownAndWarnsOfAnUnknownOne) {
  SceneObject* button = World::CreateObject("Theme button");
  // Inactive while the component is set up, so that activating it below is what starts the default
  // clip.
  button->SetActive(false);
  auto* buttonAnimation = button->AddComponent<Animation>();
  buttonAnimation->AddClip(Slide());
  buttonAnimation->AddClip(Pulse());
  buttonAnimation->playAutomatically = true;
  buttonAnimation->defaultClip = "Pulse";
  button->SetActive(true);
  EXPECT_TRUE(buttonAnimation->IsPlaying("Pulse"));

  // Starts capturing here so that the single line counted below is the warning from the bad name.
  LogCapture log;
  EXPECT_FALSE(buttonAnimation->Play("Spin"));
  EXPECT_TRUE(buttonAnimation->IsPlaying("Pulse")) << "a bad name leaves the playing clip alone";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace engine
