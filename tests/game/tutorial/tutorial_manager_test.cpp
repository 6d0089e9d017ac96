/*
 * Tests TutorialManager from the request for a hint to its end. StartPointer takes a spot, an
 * object or a path together with a gesture, waits for a quiet spell, then shows the hand or the
 * arrow; a touch hides it and a longer spell brings it back. The tests step the simulated clock
 * across those waits and read the pointer's state and position. Others cover what breaks the
 * cycle: Stop, a replacing hint, a destroyed target and a scene load. The settings reader and the
 * shipped content are checked at the end.
 */
#include "game/tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/tutorial/animation_spine_controller.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/render/canvas.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace JVT::Tutorial {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Off the centre on both axes, so a hand left at the origin cannot pass for one that was placed.
constexpr Vec3 kSpot{2, 1, 0};

class TutorialManagerTest : public TutorialTest {};

TEST_F(TutorialManagerTest, TheFirstHintWaitsThreeQuietSecondsAndComesBackFiveSecondsAfterATouch) {
  manager->StartPointer(kSpot, Gesture::Click, true);
  // 2.95 s are 177 frames and the 0.05 s below are the last 3 of 180, so the wait is pinned to
  // within three frames.
  StepSeconds(2.95);
  EXPECT_FALSE(HandShown());
  StepSeconds(0.05);
  ASSERT_TRUE(HandShown());
  EXPECT_NEAR(Hand()->Position().x, kSpot.x, 1e-3);
  EXPECT_NEAR(Hand()->Position().y, kSpot.y, 1e-3);

  // A mouse press counts as a touch: a computer without a touch screen can send a hint away.
  engine::Input::FeedPointerDown({5, 5});
  Step();
  EXPECT_FALSE(HandShown());
  engine::Input::FeedPointerUp({5, 5});
  StepSeconds(4.95);
  EXPECT_FALSE(HandShown());
  StepSeconds(0.05);
  EXPECT_TRUE(HandShown());
}

TEST_F(TutorialManagerTest, ATouchEveryTwoSecondsKeepsTheHintAway) {
  manager->StartPointer(kSpot, Gesture::Click, true);
  for (int i = 0; i < 10; ++i) {
    // Touch takes two frames of its own, so each round lasts exactly two seconds, short of the
    // three-second first wait.
    StepSeconds(2 - 2.0 / 60);
    Touch();
    ASSERT_FALSE(HandShown()) << "after " << (i + 1) * 2 << " s";
  }
  StepSeconds(3);
  EXPECT_TRUE(HandShown()) << "the first hint still waits its three seconds";
}

TEST_F(TutorialManagerTest, AtTimeScaleZeroTheQuietSpellRunsOutButAPathStandsStill) {
  // The quiet spell must ignore the time scale while the movement obeys it: the hand shows after
  // three seconds at scale 0, then stays at the path's start until the scale is 1 again.
  engine::Time::SetTimeScale(0);
  manager->StartPointer(Vec3{-3.5f, 0, 0}, Vec3{3.5f, 0, 0}, Gesture::Hold, true, 0);
  StepSeconds(3);
  ASSERT_TRUE(HandShown());
  StepSeconds(1);
  EXPECT_NEAR(Hand()->Position().x, -3.5f, 1e-3);
  engine::Time::SetTimeScale(1);
  StepSeconds(0.5);
  EXPECT_NEAR(Hand()->Position().x, 0, 0.25) << "7 units at 7 units a second: halfway in half a second";
}

// A path of 7 units at the default 7 units a second, 1.25 s after the hint showed.
constexpr float kFrameOfPath = 7.0f / 60 + 1e-3f;
struct PathCase {
  int loopType;
  float expectedX;
  const char* what;
};

class PathLoopTest : public TutorialManagerTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathLoopTest, TheHandRunsTheWayItsLoopTypeSays) {
  manager->StartPointer(Vec3{-3.5f, 0, 0}, Vec3{3.5f, 0, 0}, Gesture::Hold, true, GetParam().loopType);
  // The limit is just above the three-second wait. Stepping up to the frame in which the hand
  // shows gives the path a known starting moment.
  ASSERT_TRUE(StepUntilHandShows(3.1));
  // The move takes its first step in the frame the hint shows.
  EXPECT_NEAR(Hand()->Position().x, -3.5f, kFrameOfPath) << "every path starts at its start";
  StepSeconds(1.25);
  EXPECT_NEAR(Hand()->Position().x, GetParam().expectedX, 0.25) << GetParam().what;
}

// 1.25 s at 7 units a second is 8.75 units: one full run of 7 and 1.75 more. Type 0 starts over
// and reaches -3.5 + 1.75 = -1.75, type 1 turns round and reaches 3.5 - 1.75 = 1.75, and type 2 is
// back at -3.5.
INSTANTIATE_TEST_SUITE_P(Paths, PathLoopTest,
                         ::testing::Values(PathCase{0, -1.75f, "a second run a quarter of the way on"},
                                           PathCase{1, 1.75f, "coming back, a quarter of the way"},
                                           PathCase{2, -3.5f, "standing at the start"}));

TEST_F(TutorialManagerTest, APathBetweenObjectsReadsTheirPlacesAtEachRun) {
  SceneObject* from = engine::World::CreateObject("From");
  SceneObject* to = engine::World::CreateObject("To");
  from->SetPosition({0, 0, 0});
  to->SetPosition({7, 0, 0});
  manager->StartPointer(from, to, Gesture::Hold, true);
  StepSeconds(3.5);
  EXPECT_NEAR(Hand()->Position().x, 3.5f, 0.25);
  // The end moves while the first run is halfway. One second later the second run is halfway too,
  // now towards (0, -7), which puts the hand near (0, -3.5).
  to->SetPosition({0, -7, 0});
  StepSeconds(1);
  EXPECT_NEAR(Hand()->Position().x, 0, 1e-3) << "the second run heads for where the end is now";
  EXPECT_NEAR(Hand()->Position().y, -3.5f, 0.25);
}

TEST_F(TutorialManagerTest, AFollowingHintKeepsToItsObjectAndEndsWhenTheObjectGoes) {
  SceneObject* ball = engine::World::CreateObject("Ball");
  manager->StartPointer(ball, Gesture::Click, true);
  StepSeconds(3);
  ASSERT_TRUE(HandShown());
  ball->SetPosition({-4, 2, 0});
  Step();
  EXPECT_NEAR(Hand()->Position().x, -4, 1e-3);
  EXPECT_NEAR(Hand()->Position().y, 2, 1e-3);
  // The hint ends without a call to Stop. The touch and the ten seconds below exceed both waits,
  // so a cycle still alive would bring the hand back.
  engine::World::Destroy(ball);
  Step(2);
  EXPECT_FALSE(HandShown());
  Touch();
  StepSeconds(10);
  EXPECT_FALSE(HandShown()) << "nothing left to point at";
}

// What each gesture shows, right as its hint appears.
struct GestureCase {
  Gesture gesture;
  bool isRight;
  bool hand;
  const char* playing;  // the hand's animation, or the arrow's clip
};

class GestureTest : public TutorialManagerTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, EachGestureShowsItsPointerPlayingItsMotion) {
  const GestureCase& c = GetParam();
  manager->StartPointer(kSpot, c.gesture, c.isRight);
  StepSeconds(3);
  SceneObject* shown = c.hand ? Hand() : Arrow();
  // Hand and arrow exclude each other, so the pointer that the gesture does not use is checked as
  // well.
  SceneObject* hidden = c.hand ? Arrow() : Hand();
  ASSERT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(shown->LocalScale().x, c.isRight ? 1 : -1) << "isRight false mirrors the artwork";
  EXPECT_NEAR(shown->Position().x, kSpot.x, 1e-3);
  if (c.hand) {
    // The hand plays skeleton animations through its controller while the arrow plays clips, so
    // the name is looked up in a different place for each.
    EXPECT_EQ(manager->pointerAnim->currentAnim, c.playing);
  } else {
    EXPECT_TRUE(manager->spinAnimation->IsPlaying(c.playing));
  }
}

// One hand gesture and one arrow gesture are mirrored, so the flip is tested on both kinds of
// pointer.
INSTANTIATE_TEST_SUITE_P(Gestures, GestureTest,
                         ::testing::Values(GestureCase{Gesture::Hold, true, true, "hold"},
                                           GestureCase{Gesture::Click, false, true, "click"},
                                           GestureCase{Gesture::PointAt, true, true, "idle"},
                                           GestureCase{Gesture::Spin, true, false, "SpinArrow"},
                                           GestureCase{Gesture::SpinFlat, false, false, "SpinArrowFlat"}));

TEST_F(TutorialManagerTest, StopEndsTheTutorialAtTheEndOfTheFrameArrowAndAll) {
  manager->StartPointer(kSpot, Gesture::Spin, true);
  StepSeconds(3);
  ASSERT_TRUE(Arrow()->ActiveSelf());
  manager->Stop();
  EXPECT_TRUE(Arrow()->ActiveSelf()) << "not before the frame's end";
  Step();
  EXPECT_FALSE(Arrow()->ActiveSelf());
  // A touch followed by ten quiet seconds would bring back a hint that was merely hidden; after
  // Stop it has to stay away.
  Touch();
  StepSeconds(10);
  EXPECT_FALSE(Arrow()->ActiveSelf());
  EXPECT_FALSE(HandShown());
}

TEST_F(TutorialManagerTest, AHintStartedAfterStopInTheSameFrameStillShows) {
  manager->StartPointer(kSpot, Gesture::Click, true);
  StepSeconds(3);
  manager->Stop();
  // Stop takes effect at the end of the frame, so it must end the hint that was running when it
  // was called and leave this newer one alone.
  manager->StartPointer(Vec3{-2, 0, 0}, Gesture::Hold, true);
  Step();
  EXPECT_FALSE(HandShown()) << "the new hint waits its quiet spell";
  StepSeconds(3);
  ASSERT_TRUE(HandShown());
  EXPECT_NEAR(Hand()->Position().x, -2, 1e-3);
}

TEST_F(TutorialManagerTest, ANewHintReplacesTheOldOneWhoseTouchWaitNeverBringsItBack) {
  manager->StartPointer(kSpot, Gesture::Click, true);
  StepSeconds(3);
  manager->StartPointer(Vec3{-2, 0, 0}, Gesture::Click, true);
  Step();
  EXPECT_FALSE(HandShown()) << "the old hint goes at once";
  for (int i = 0; i < 3; ++i) {
    Touch();
    // The first touch comes before the new hint has shown, so its first wait of three seconds
    // applies. From then on the wait after a touch is five.
    StepSeconds(i == 0 ? 3 : 5);
    ASSERT_TRUE(HandShown());
    // The old hint would put the hand at x = 2. Three rounds of touch and wait give its leftover
    // wait several chances to do so.
    EXPECT_NEAR(Hand()->Position().x, -2, 1e-3) << "round " << i;
  }
}

TEST_F(TutorialManagerTest, AfterASceneLoadTheCanvasLiesOverTheNewMainCamera) {
  SceneObject* cameraObject = nullptr;
  engine::World::RegisterScene("Elsewhere", [&cameraObject] {
    cameraObject = engine::World::CreateObject("Main Camera");
    // The new camera stands away from the origin, so a canvas that kept its old place would fail
    // the position checks.
    cameraObject->SetPosition({6, -1, 0});
    cameraObject->AddComponent<engine::Camera>();
  });
  engine::World::LoadScene("Elsewhere");
  Step(2);
  auto* canvas = manager->GetComponent<engine::Canvas>();
  ASSERT_NE(cameraObject, nullptr);
  // The canvas has to take up the new camera component itself and also move to it; the manager
  // outlives the load while the scene's camera is replaced.
  EXPECT_EQ(canvas->worldCamera.Get(), cameraObject->GetComponent<engine::Camera>());
  EXPECT_NEAR(manager->Owner()->Position().x, 6, 1e-3);
  EXPECT_NEAR(manager->Owner()->Position().y, -1, 1e-3);
  EXPECT_EQ(TutorialManager::Instance(), manager) << "one manager for the whole run";
}

TEST(TutorialSettingsTest, ValuesOfTheWrongKindAreRefusedAndLeftOutOnesKeepTheirDefaults) {
  TutorialSettings defaults;
  // An empty object is valid input: the read succeeds and leaves the declared defaults.
  ASSERT_TRUE(defaults.ReadSettings(nlohmann::json::object()));
  EXPECT_EQ(defaults.DelayStartTime(), 3);
  EXPECT_EQ(defaults.NoReactTime(), 5);
  EXPECT_EQ(defaults.PointerVelocity(), 7);
  EXPECT_EQ(defaults.FocusExpand(), 50);
  EXPECT_FLOAT_EQ(defaults.FocusAlpha(), 0.66f);
  EXPECT_EQ(defaults.ReferenceResolution().y, 1242);
  // Each text breaks one rule: a string for a number, a value out of range, a fraction for an
  // integer, too few elements, or a list where an object is expected. 4294967297 is 2^32 + 1,
  // which would turn into 1 if it were cut to 32 bits.
  for (const char* bad :
       {R"({"delayStartTime": "3"})", R"({"noReactTime": -1})", R"({"pointerVelocity": 0})",
        R"({"focusAlpha": 1.5})", R"({"orderInLayer": 1.5})", R"({"sortingLayer": 4294967297})",
        R"({"referenceResolution": [2208]})", R"({"spinArrowSprite": 7})", "[]"}) {
    // A new object for each text, so that one failed read cannot affect the next.
    TutorialSettings settings;
    EXPECT_FALSE(settings.ReadSettings(nlohmann::json::parse(bad))) << bad;
  }
}

TEST_F(TutorialManagerTest, TheShippedSettingsPutTheCanvasAboveTheScreens) {
  auto* canvas = manager->GetComponent<engine::Canvas>();
  // The order is compared with the loaded setting, not with a fixed number, so the shipped value
  // may change as long as it stays above 10.
  EXPECT_EQ(canvas->sortingOrder, manager->Setting()->OrderInLayer());
  EXPECT_GT(canvas->sortingOrder, 10);
  EXPECT_EQ(canvas->referenceResolution.y, 1242);
  EXPECT_TRUE(manager->pointerAnim->isInit) << "the hand's skeleton is in the content";
  EXPECT_FALSE(manager->pars.empty()) << "the hand's particles are in the content";
}

}  // namespace
}  // namespace JVT::Tutorial
