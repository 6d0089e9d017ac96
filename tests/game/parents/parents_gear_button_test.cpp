/*
 * Tests that the gear opens the gate only after an unbroken two-second hold, and that its ring
 * shows the progress. Fingers are fed as raw pointer events at the gear's place on screen, each
 * followed by a Step so that the interface takes it in.
 */
#include "game/parents/parents_gear_button.h"

#include <gtest/gtest.h>

#include "platform/engine/ui/image.h"
#include "tests/game/parents/parents_fixture.h"

namespace {

using ParentsGearButtonTest = ParentsAreaTest;

engine::Vec2 GearOnScreen() {
  return engine::Camera::Main()->WorldToScreenPoint(engine::World::Find("parentsGearButton")->Position());
}

TEST_F(ParentsGearButtonTest, OnlyAHoldOfTwoSecondsOnTheGearOpensTheGate) {
  struct Case {
    const char* what;
    double heldSeconds;
    bool slidesOffHalfway;
    bool opens;
  };
  // The last case holds for 2.5 s in all but only 1.25 s on each side of the slide, so it fails if
  // the time before the slide still counts.
  for (const Case& c :
       {Case{"a tap", 0, false, false}, Case{"a press of 1.9 s", 1.9, false, false},
        Case{"a hold of 2 s", 2.02, false, true}, Case{"a finger slid off and back", 2.5, true, false}}) {
    engine::Input::FeedPointerDown(GearOnScreen());
    Step();
    if (c.slidesOffHalfway) {
      StepSeconds(c.heldSeconds / 2);
      engine::Input::FeedPointerMove({10, 700});
      Step();
      engine::Input::FeedPointerMove(GearOnScreen());
    }
    StepSeconds(c.slidesOffHalfway ? c.heldSeconds / 2 : c.heldSeconds);
    EXPECT_EQ(Shown("parentalGate"), c.opens) << c.what;
    engine::Input::FeedPointerUp(GearOnScreen());
    Step();
    // The gate has to be closed again, or it would still be showing in the next case.
    if (c.opens) Tap("gateCloseButton");
  }
  EXPECT_TRUE(heard.empty()) << "the gear is silent";
}

TEST_F(ParentsGearButtonTest, ARingFillsWhileTheGearIsHeld) {
  auto* ring = Get<engine::Image>("parentsGearButton/holdRing");
  EXPECT_FALSE(Shown("parentsGearButton/holdRing"));
  engine::Input::FeedPointerDown(GearOnScreen());
  Step();
  StepSeconds(1);
  EXPECT_TRUE(Shown("parentsGearButton/holdRing"));
  // One second of the two needed is half a ring; a frame more or less shifts it by under 0.01.
  EXPECT_NEAR(ring->fillAmount, 0.5f, 0.02f);
  engine::Input::FeedPointerUp(GearOnScreen());
  Step();
  EXPECT_FALSE(Shown("parentsGearButton/holdRing")) << "let go, the ring goes";
}

}  // namespace
