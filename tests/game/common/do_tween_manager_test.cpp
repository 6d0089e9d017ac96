/*
 * Starts tweens through static helpers, steps the world by hand and reads the result back from the
 * target. Velocity forms turn a distance into a duration, forms with a start value write it before
 * returning, and a flag chooses between game time and real time. Calls return a handle that
 * reports whether the tween is still active, which lets the tests tell finishing, being killed and
 * being refused apart. The fixture installs the engine's systems before it makes the shared object
 * and panel.
 */
#include "game/common/do_tween_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/tween/tween_manager.h"
#include "tests/game/common/log_capture.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

using D = DOTweenManager;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Compares by axis with a tolerance, for scales that come out of several eased stages. The label
// is printed on failure to tell which stage was wrong.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

class DOTweenManagerTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The settings come from the source tree, so the tests run with the asset that ships and not
    // with a copy of it.
    engine::Resources::SetSettingsOverride(PIMBO_SOURCE_DIR "/content/settings");
    engine::MainLoop::InstallSystems();
    object = World::CreateObject("Pimbo");
    ui = World::CreateUIObject("Panel");
  }

  SceneObject* object = nullptr;
  SceneObject* ui = nullptr;
};

TEST_F(DOTweenManagerTest, TheShippedSettingsAssetLoads) {
  EXPECT_NE(D::Instance(), nullptr);
}

TEST_F(DOTweenManagerTest, MoveVelocityRunsForDistanceOverVelocity) {
  tween::Tween move = D::TweenMoveVelocity(object, {3, 4, 0}, 10, true);
  // From the origin to (3, 4, 0) is 5 units, and 5 / 10 is 0.5 s. That is 30 steps, so the tween
  // is alive after 29 and done on the 30th, resting exactly on the target.
  EXPECT_DOUBLE_EQ(move.Duration(), 0.5);
  Step(29);
  EXPECT_TRUE(move.IsActive());
  Step(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(object->LocalPosition(), (Vec3{3, 4, 0}));
}

// The fill amount and the position are set first because the forms without a start value measure
// from where the target currently is.
TEST_F(DOTweenManagerTest, VelocityFormsMeasureTheDistanceInTheirOwnUnits) {
  auto* image = ui->AddComponent<engine::Image>();
  image->fillAmount = 0;
  auto* camera = World::CreateObject("Camera")->AddComponent<engine::Camera>();
  object->SetPosition({1, 1, 0});
  struct Case {
    const char* form;
    std::function<tween::Tween()> start;
    double duration;
  };
  // The cases run in this order on shared targets, so a start value written by one is the starting
  // point of the next. Scale is measured on one axis: from 1 to 3 is 2, and 2 / 4 is 0.5 s. For
  // typed text the number is seconds per character, with tags counted: "<b>hi</b>" has 9
  // characters, giving 0.9 s.
  const Case cases[] = {
      {"fill", [&] { return D::TweenFillImageVelocity(image, 1, 2); }, 0.5},
      {"fill from", [&] { return D::TweenFillImageVelocity(image, 0.5f, 1.0f, 2.0f); }, 0.25},
      {"scale on x", [&] { return D::TweenScaleVelocity(object, 3, 4); }, 0.5},
      {"world move",
       [&] {
         // From (1, 1, 0) the way is (3, 4, 0), which is 5 units at 5 per second.
         return D::TweenMoveVelocity(object, {4, 5, 0}, 5, false);
       },
       1},
      {"move from",
       [&] {
         // Writing the start value leaves the object at x = 0. The "move x" case relies on that: 2
         // units at 2 per second take 1 s, where the earlier x = 1 would give 1.5 s.
         return D::TweenMoveVelocity(object, {0, 0, 0}, {0, 0, 6}, 3, true);
       },
       2},
      {"move x", [&] { return D::TweenMoveVelocityX(object, -2, 2, false); }, 1},
      {"move y from", [&] { return D::TweenMoveVelocityY(object, 2.0f, 0.0f, 4.0f, true); }, 0.5},
      {"anchor",
       [&] {
         return D::TweenMoveAnchorVelocity(ui, {30, 40}, 100);
       },
       0.5},
      {"anchor x from", [&] { return D::TweenMoveAnchorVelocityX(ui, 10.0f, 40.0f, 60.0f); }, 0.5},
      {"anchor y", [&] { return D::TweenMoveAnchorVelocityY(ui, -20, 10); }, 2},
      {"camera", [&] { return D::TweenOrthoCameraSizeVelocity(camera, 3, 4); }, 0.5},
      {"number", [&] { return D::TweenFloatVelocity(8, 2, 3, nullptr); }, 2},
      {"jump",
       [&] {
         // The duration comes from the straight line between the ends, 8 / 4 = 2 s; the height and
         // number of jumps don't lengthen it.
         return tween::Tween(D::TweenJumpVelocity(object, {6, 0, 0}, {6, 8, 0}, 1, 2, 4, true));
       },
       2},
      {"typed text",
       [&] { return D::TweenRunTextVelocity(ui->AddComponent<engine::Text>(), "<b>hi</b>", 0.1f); }, 0.9},
  };
  // The tween is made inside the loop and killed before the next case, without a step between, so
  // no case moves a target beyond its own start value.
  for (const Case& c : cases) {
    tween::Tween t = c.start();
    EXPECT_NEAR(t.Duration(), c.duration, 1e-5) << c.form;
    t.Kill();
  }
}

TEST_F(DOTweenManagerTest, AVelocityFormAlreadyAtItsTargetCompletesAtOnce) {
  object->SetLocalPosition({2, 2, 0});
  bool completed = false;
  // No distance gives a duration of 0 and not an error. The callback is attached to the returned
  // handle, and one step is enough for it to run.
  tween::Tween still = D::TweenMoveVelocity(object, {2, 2, 0}, 5, true).OnComplete([&] { completed = true; });
  EXPECT_DOUBLE_EQ(still.Duration(), 0);
  Step();
  EXPECT_TRUE(completed);
}

TEST_F(DOTweenManagerTest, OnlyRealTimeTweensRunAtTimeScaleZero) {
  SceneObject* other = World::CreateObject("Other");
  engine::Time::SetTimeScale(0);
  // The two calls differ in the target and in the last flag, which selects real time. One second
  // is twice the duration, so the tween left at 0 is standing still and not merely late.
  D::TweenMoveTime(object, {1, 0, 0}, 0.5f, true, true);
  D::TweenMoveTime(other, {1, 0, 0}, 0.5f, true, false);
  StepSeconds(1);
  EXPECT_EQ(object->LocalPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(other->LocalPosition(), (Vec3{0, 0, 0}));
}

// No step is taken in this test, so the values read are the ones the calls themselves wrote.
TEST_F(DOTweenManagerTest, StartFormsSetTheStartValueAtOnce) {
  auto* image = ui->AddComponent<engine::Image>();
  image->color = {0.1f, 0.2f, 0.3f, 1};
  // An alpha form changes the fourth component alone; the image keeps its red, green and blue.
  D::TweenChangeAlphaImage(image, 0.5f, 1.0f, 1.0f);
  EXPECT_EQ(image->color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));

  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  D::TweenColorSpriteRend(sprite, {1, 0, 0, 1}, {0, 0, 1, 1}, 1);
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));

  SceneObject* child = World::CreateObject("Child", object);
  object->SetPosition({5, 0, 0});
  // The last argument asks for world space. With the parent at x = 5, a world x of 1 is a local x
  // of 1 - 5 = -4.
  D::TweenMoveTime(child, {1, 1, 0}, {2, 2, 0}, 1, false);
  EXPECT_EQ(child->Position(), (Vec3{1, 1, 0}));
  EXPECT_EQ(child->LocalPosition(), (Vec3{-4, 1, 0}));

  D::TweenScaleY(child, 0.5f, 2.0f, 1.0f);
  EXPECT_EQ(child->LocalScale(), (Vec3{1, 0.5f, 1}));
  D::TweenSizeDelta(ui, {10, 20}, {30, 40}, 1);
  EXPECT_EQ(ui->Rect().sizeDelta, (Vec2{10, 20}));
}

// The tweens share targets but touch different properties, such as colour and fill of one image,
// or size and anchor of one panel, so they can run side by side without overwriting each other.
TEST_F(DOTweenManagerTest, PropertiesReachTheirTargets) {
  auto* image = ui->AddComponent<engine::Image>();
  auto* text = World::CreateUIObject("Label")->AddComponent<engine::Text>();
  auto* group = ui->AddComponent<engine::CanvasGroup>();
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  const Color teal{0, 0.5f, 0.5f, 0.8f};
  D::TweenColorImage(image, teal, 0.5f);
  D::TweenerColorText(text, teal, 0.5f);
  D::TweenChangeAlphaCanvasGroup(group, 0.25f, 0.5f);
  D::TweenChangeAlphaSpriteRend(sprite, 0, 0.5f);
  D::TweenFillImageTime(image, 0.3f, 0.5f);
  D::TweenSizeDeltaY(ui, 7, 0.5f);
  D::TweenMoveAnchorTime(ui, {5, 6}, 0.5f);
  D::TweenScale(object, 2, 0.5f);
  std::vector<float> reported;
  // The callback gets the intermediate values too; what matters to callers is that the last one
  // reported is the end value itself.
  D::TweenFloatTime(0, 1, 0.5f, [&](float value) { reported.push_back(value); });
  StepSeconds(0.5);

  EXPECT_EQ(image->color, teal);
  EXPECT_EQ(text->color, teal);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
  // The Y form leaves the width of 100 as it was.
  EXPECT_EQ(ui->Rect().sizeDelta, (Vec2{100, 7}));
  EXPECT_EQ(ui->Rect().anchoredPosition, (Vec2{5, 6}));
  EXPECT_EQ(object->LocalScale(), (Vec3{2, 2, 2}));
  ASSERT_FALSE(reported.empty());
  EXPECT_FLOAT_EQ(reported.back(), 1);
}

TEST_F(DOTweenManagerTest, TypedTextHonoursRichTextTags) {
  auto* text = ui->AddComponent<engine::Text>();
  // Five characters are visible here, so one appears every 0.1 s; tags take no time in this form.
  // Tags are written out from the start, with their closing half, so the markup is balanced at any
  // moment. The last letter is two bytes in UTF-8 but appears as one character.
  D::TweenRunTextTime(text, "a<color=red>bc</color>d\xC3\xA9", 0.5f);
  struct Case {
    double at;
    const char* shown;
  };
  // The times must ascend, since the loop steps by the difference from the previous one. The first
  // four lie halfway between two characters, away from the moment of change: at 0.25 s two
  // characters are out.
  const Case cases[] = {
      {0.05, "<color=red></color>"},
      {0.15, "a<color=red></color>"},
      {0.25, "a<color=red>b</color>"},
      {0.45, "a<color=red>bc</color>d"},
      {0.5, "a<color=red>bc</color>d\xC3\xA9"},
  };
  double now = 0;
  for (const Case& c : cases) {
    StepSeconds(c.at - now);
    now = c.at;
    EXPECT_EQ(text->text, c.shown) << "at " << c.at;
  }
}

TEST_F(DOTweenManagerTest, RotationModes) {
  // From 350 to 10 the short way is 20 degrees up, so halfway is 360, read as 0; the long way down
  // would pass 180. Linear easing is set so that half the time means half the angle.
  object->SetLocalEulerAngles({0, 0, 350});
  D::TweenRotate(object, {0, 0, 10}, 1, true).SetEase(tween::Ease::Linear);
  SceneObject* spinner = World::CreateObject("Spinner");
  // This mode keeps the full two turns, and the angle is read back as 360 and 720 instead of being
  // wrapped to 0.
  D::TweenRotate(spinner, {0, 0, 720}, 1, true, RotateMode::FastBeyond360).SetEase(tween::Ease::Linear);
  StepSeconds(0.5);
  EXPECT_NEAR(object->LocalEulerAngles().z, 0, 1e-3) << "the short way, through 0";
  EXPECT_NEAR(spinner->LocalEulerAngles().z, 360, 1e-3);
  StepSeconds(0.5);
  EXPECT_NEAR(object->LocalEulerAngles().z, 10, 1e-3);
  EXPECT_NEAR(spinner->LocalEulerAngles().z, 720, 1e-3);
}

TEST_F(DOTweenManagerTest, KillTweenStopsWithoutCompletingAndIgnoresTheRest) {
  bool completed = false;
  tween::Tween move = D::TweenMoveTime(object, {10, 0, 0}, 1, true).OnComplete([&] { completed = true; });
  StepSeconds(0.5);
  const Vec3 halfway = object->LocalPosition();
  D::KillTween(move);
  // Killing a tween that is already dead, or an empty handle, does nothing, so callers needn't
  // check first.
  D::KillTween(move);
  D::KillTween(tween::Tween{});
  StepSeconds(1);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(move.IsActive());
  // A killed tween leaves its target where it was, neither jumping to the end nor going back to
  // the start.
  EXPECT_EQ(object->LocalPosition(), halfway);
}

TEST_F(DOTweenManagerTest, TweensBelongToTheirObject) {
  SceneObject* doomed = World::CreateObject("Doomed");
  SceneObject* other = World::CreateObject("Other");
  bool completed = false;
  tween::Tween gone = D::TweenMoveTime(doomed, {1, 0, 0}, 0.5f, true).OnComplete([&] { completed = true; });
  tween::Tween fade = D::TweenChangeAlphaSpriteRend(object->AddComponent<engine::SpriteRenderer>(), 0, 0.5f);
  tween::Tween kept = D::TweenMoveTime(other, {1, 0, 0}, 0.5f, true);
  tween::Tween scale = D::TweenScale(object, 2, 0.5f);
  // Just three steps pass in total, far less than the 0.5 s durations, so a tween found inactive
  // below was stopped and didn't finish by itself.
  Step();
  World::Destroy(doomed);
  D::KillAllTween(object);
  Step(2);

  EXPECT_FALSE(gone.IsActive());
  EXPECT_FALSE(completed) << "a tween of a destroyed object stops quietly";
  EXPECT_FALSE(scale.IsActive());
  EXPECT_TRUE(fade.IsActive()) << "the sprite renderer's tweens are its own";
  EXPECT_TRUE(kept.IsActive());
}

// A refused call logs an error and returns a handle that is not active, so callers can hold the
// result without a null check. The size form is refused for a plain scene object because it has no
// rectangle to resize.
TEST_F(DOTweenManagerTest, AMissingObjectGivesAnEmptyHandle) {
  LogCapture log;
  EXPECT_FALSE(D::TweenMoveTime(nullptr, {1, 1, 1}, 1, true).IsActive());
  EXPECT_FALSE(D::TweenChangeAlphaImage(nullptr, 0, 1).IsActive());
  EXPECT_FALSE(D::ShakeFail(nullptr).IsActive());
  EXPECT_FALSE(D::TweenSizeDelta(object, {1, 1}, 1).IsActive()) << "not a UI object";
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "missing object"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "'Pimbo' has no UI rectangle"));
}

TEST_F(DOTweenManagerTest, Presets) {
  SceneObject* shown = World::CreateObject("Shown");
  SceneObject* shaken = World::CreateObject("Shaken");
  SceneObject* nodded = World::CreateObject("Nodded");
  SceneObject* jumper = World::CreateObject("Jumper");
  SceneObject* lander = World::CreateObject("Lander");
  D::ScaleToShow(shown);
  EXPECT_EQ(shown->LocalScale(), (Vec3{0, 0, 0}));
  D::ShakeFail(shaken);
  bool confirmed = false;
  D::ScaleConfirm(nodded, [&] { confirmed = true; });
  D::JumpTo(jumper, {2, -1, 0});
  // This one-second tween is on the lander's scale, which the landing animation also drives. It
  // must be gone at 0.1 s, or the two would write the same property.
  tween::Tween falling = D::TweenScale(lander, 5, 1);
  D::FallToGroundAnim(lander);

  // The checks fall at 0.1, 0.25, 0.3, 0.4 and 0.5 s from the start, since the steps add up.
  // Changing the length of a preset can therefore break a later check than its own.
  StepSeconds(0.1);
  EXPECT_NEAR(shaken->LocalEulerAngles().z, 15, 1e-3);
  EXPECT_FALSE(falling.IsActive());
  ExpectNear(lander->LocalScale(), {1.1f, 0.9f, 1}, "squashed wide");
  StepSeconds(0.15);
  ExpectNear(lander->LocalScale(), {1, 1, 1}, "landed");
  StepSeconds(0.05);
  EXPECT_TRUE(confirmed);
  ExpectNear(nodded->LocalScale(), {1, 1, 1});
  StepSeconds(0.1);
  ExpectNear(shown->LocalScale(), {1, 1, 1});
  EXPECT_NEAR(shaken->LocalEulerAngles().z, 0, 1e-3);
  StepSeconds(0.1);
  EXPECT_EQ(jumper->Position(), (Vec3{2, -1, 0}));
}

TEST_F(DOTweenManagerTest, EasedValueAndDelay) {
  EXPECT_FLOAT_EQ(D::TweenEasedValue(2, 4, 0.5f, tween::Ease::Linear), 3);
  // The custom curve gives 0.5 * 0.5 = 0.25, and a quarter of the way from 2 to 4 is 2.5.
  EXPECT_FLOAT_EQ(D::TweenEasedValue(2, 4, 0.5f, [](float t) { return t * t; }), 2.5f);

  engine::Time::SetTimeScale(0);
  bool realDone = false, gameDone = false;
  D::TweenDelay(
      0.5f, [&] { realDone = true; }, true);
  // Without the flag a delay counts game time, so at scale 0 it stays pending. A null callback is
  // accepted and the delay simply runs out.
  D::TweenDelay(0.5f, [&] { gameDone = true; });
  D::TweenDelay(0.5f, nullptr, true);
  StepSeconds(0.5);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(gameDone);
}

}  // namespace
}  // namespace JVT::Common
