/*
 * Tests two components that fit a panel's anchors to the screen's safe area. One case table covers
 * which sides are applied, and a second test covers objects that have no UI rectangle, where both
 * components remove their object but only the Common one logs an error.
 */
#include "game/common/safe_area.h"

#include <gtest/gtest.h>

#include "game/common/library/safe_area.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "tests/game/common/log_capture.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

using SafeAreaTest = engine::WorldTest;

TEST_F(SafeAreaTest, FitsThePanelToTheSafeAreaOnTheSidesItIsToldTo) {
  struct Case {
    // Top and right act on anchorMax, bot and left on anchorMin. With only bot and left set, the
    // minimum goes from {0.2, 0.3} to {0, 0} and the maximum stays {0.7, 0.6}.
    bool top, bot, right, left;
    engine::Vec2 anchorMin, anchorMax;
  };
  // The desktop's safe area is the whole screen.
  const Case cases[] = {
      {true, true, true, true, {0, 0}, {1, 1}},
      {false, true, false, true, {0, 0}, {0.7f, 0.6f}},
      {true, false, true, false, {0.2f, 0.3f}, {1, 1}},
  };
  for (const Case& c : cases) {
    engine::SceneObject* panel = engine::World::CreateUIObject("Panel");
    // The panel stays inactive while the component is added and its flags are set, so the fit made
    // on activation sees the case's values rather than the defaults.
    panel->SetActive(false);
    panel->Rect().anchorMin = {0.2f, 0.3f};
    panel->Rect().anchorMax = {0.7f, 0.6f};
    auto* safeArea = panel->AddComponent<SafeArea>();
    safeArea->applyTop = c.top;
    safeArea->applyBot = c.bot;
    safeArea->applyRight = c.right;
    safeArea->applyLeft = c.left;
    panel->SetActive(true);

    EXPECT_EQ(panel->Rect().anchorMin, c.anchorMin);
    EXPECT_EQ(panel->Rect().anchorMax, c.anchorMax);
    EXPECT_EQ(safeArea->Panel(), panel);
    EXPECT_EQ(safeArea->LastSafeArea(), engine::Screen::SafeArea());
  }
}

TEST_F(SafeAreaTest, AnObjectWithoutAUIRectangleIsRemoved) {
  LogCapture log;
  engine::SceneObject* loud = engine::World::CreateObject("Loud");
  loud->AddComponent<SafeArea>();
  engine::SceneObject* quiet = engine::World::CreateObject("Quiet");
  quiet->AddComponent<Library::SafeArea>();
  // Refs can be tested after the objects are destroyed, which the raw pointers could not.
  const engine::Ref<engine::SceneObject> loudRef(loud), quietRef(quiet);
  Step();

  EXPECT_FALSE(loudRef);
  EXPECT_FALSE(quietRef);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "Cannot apply the safe area: the object has no UI rectangle: Loud");
}

}  // namespace
}  // namespace JVT::Common
