/*
 * Checks the tutorial's focus mask: a hole framed by eight dark panels, with a separate panel that
 * blocks touches while the mask moves. The layout cases set the hole directly and compare the
 * sizes of the panels. The remaining tests go through the manager's StartFocus and StopFocus, step
 * through the animation, and use raycasts to see who would receive a touch. The button lies on a
 * canvas of its own with other units than the tutorial canvas, so the expected hole sizes are
 * converted from one to the other.
 */
#include "game/tutorial/focus_controller.h"

#include <gtest/gtest.h>

#include "game/scenes/scene_layout.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace JVT::Tutorial {
namespace {

using engine::SceneObject;
using engine::Vec2;

// The tutorial canvas is 1242 units high; at 1920 x 1080 it is 2208 wide.
constexpr float kW = 2208, kH = 1242;

class FocusControllerTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    focus = manager->focusController.Get();
    // A screen of the game's own, laid out at 1920 x 1080, with a button on it.
    SceneObject* canvas = engine::World::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    button = SceneLayout::Centred("Button", canvas, {-300, 100}, {240, 180});
    SceneLayout::AddButton(button, nullptr);
    Step();
  }
  Vec2 SizeOf(const engine::Ref<SceneObject>& panel) const { return panel->Rect().sizeDelta; }
  // Raycasts take screen points, while objects on the two canvases share only world space, so
  // positions go through the main camera.
  Vec2 ScreenPoint(const SceneObject& o) const {
    return engine::Camera::Main()->WorldToScreenPoint(o.Position());
  }

  FocusController* focus = nullptr;
  SceneObject* button = nullptr;
};

// The offset places the hole's centre relative to the canvas centre. The four floats are the
// expected gaps between the hole's edges and the canvas edges.
struct LayoutCase {
  Vec2 offset, size;
  float left, right, bottom, top;
};

class FocusLayoutTest : public FocusControllerTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FocusLayoutTest, TheEightPanelsFillTheCanvasAroundTheHole) {
  const LayoutCase& c = GetParam();
  // The position goes in before SetSize, because the panel sizes expected after that call depend
  // on where the hole lies.
  focus->center->Rect().anchoredPosition = c.offset;
  focus->SetSize(c.size);
  EXPECT_EQ(SizeOf(focus->bottomLeft), (Vec2{c.left, c.bottom}));
  EXPECT_EQ(SizeOf(focus->bottomRight), (Vec2{c.right, c.bottom}));
  EXPECT_EQ(SizeOf(focus->topLeft), (Vec2{c.left, c.top}));
  EXPECT_EQ(SizeOf(focus->topRight), (Vec2{c.right, c.top}));
  EXPECT_EQ(SizeOf(focus->left), (Vec2{c.left, c.size.y}));
  EXPECT_EQ(SizeOf(focus->right), (Vec2{c.right, c.size.y}));
  EXPECT_EQ(SizeOf(focus->top), (Vec2{c.size.x, c.top}));
  EXPECT_EQ(SizeOf(focus->bottom), (Vec2{c.size.x, c.bottom}));
}

// In the second case the centre is at x = -1004, so the hole spans -1204 to -804 on a canvas from
// -1104 to 1104: the left gap is clamped to 0 and the right one is 1908. In the third case the top
// edge, 671, passes the canvas edge at 621, so the top gap is 0 and the bottom one 471 + 621 =
// 1092.
INSTANTIATE_TEST_SUITE_P(
    Holes, FocusLayoutTest,
    ::testing::Values(
        LayoutCase{{0, 0}, {400, 300}, (kW - 400) / 2, (kW - 400) / 2, (kH - 300) / 2, (kH - 300) / 2},
        // At the left edge, reaching past it: no gap there, never a negative one.
        LayoutCase{{-kW / 2 + 100, 0}, {400, 300}, 0, kW - 300, (kH - 300) / 2, (kH - 300) / 2},
        LayoutCase{{300, kH / 2 - 50}, {200, 200}, kW / 2 + 200, kW / 2 - 400, kH - 150, 0}));

TEST_F(FocusControllerTest, TheMaskClosesInOnTheButtonBlockingTouchesUntilItIsInPlace) {
  int completed = 0;
  manager->StartFocus(button, true, [&completed] { ++completed; });
  EXPECT_TRUE(focus->Owner()->ActiveSelf());
  // Seven frames land in the middle of the closing move and the eight below take it past its end,
  // so both states are seen.
  Step(7);
  Vec2 centre = ScreenPoint(*button);
  EXPECT_EQ(engine::EventSystem::Raycast(centre), focus->blockPanel.Get()) << "touches are held back";
  EXPECT_EQ(completed, 0);
  const float unit = kH / 1080;
  // The final width is 326, so anything above 336 shows, with a margin of 10, that the hole is
  // still shrinking.
  EXPECT_GT(SizeOf(focus->center).x, 240 * unit + 60) << "still closing in";
  Step(8);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(focus->blockPanel->ActiveSelf());
  EXPECT_EQ(engine::EventSystem::Raycast(centre), button) << "the framed button takes touches again";
  EXPECT_FLOAT_EQ(focus->canvasGroup->alpha, 0.66f);
  // The button measured as the screen shows it, in the tutorial canvas's units, and 50 more.
  EXPECT_NEAR(SizeOf(focus->center).x, 240 * unit + 50, 0.01);
  EXPECT_NEAR(SizeOf(focus->center).y, 180 * unit + 50, 0.01);
  EXPECT_NEAR(focus->center->Position().x, button->Position().x, 1e-3);
  EXPECT_NEAR(focus->center->Position().y, button->Position().y, 1e-3);
  SceneObject* outside = engine::EventSystem::Raycast({20, 20});
  EXPECT_TRUE(outside && outside->IsChildOf(focus->Owner()))
      << "the dark panels take touches beside the hole";
}

TEST_F(FocusControllerTest, LettingGoFadesTheMaskOutAndThenHidesIt) {
  // Passing false skips the animation, so the asserts can follow without a step.
  manager->StartFocus(button, false);
  ASSERT_FLOAT_EQ(focus->canvasGroup->alpha, 0.66f);
  EXPECT_FALSE(focus->blockPanel->ActiveSelf()) << "in place at once";
  bool done = false;
  manager->StopFocus(true, [&done] { done = true; });
  Step(7);
  // The blocking panel returns for the fade-out: touches are held back while the mask leaves as
  // well as while it arrives.
  EXPECT_TRUE(focus->blockPanel->ActiveSelf());
  EXPECT_GT(focus->canvasGroup->alpha, 0.05f);
  Step(8);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(focus->canvasGroup->alpha, 0);
  EXPECT_FALSE(focus->Owner()->ActiveSelf());
  // With the mask inactive a raycast reaches the game's button again.
  EXPECT_EQ(engine::EventSystem::Raycast(ScreenPoint(*button)), button);
}

TEST_F(FocusControllerTest, AFocusDuringTheFadeOutCancelsIt) {
  manager->StartFocus(button, false);
  manager->StopFocus(true);
  // Five frames are within the fade-out. The half second below outlasts both that fade's normal
  // end and the new closing move, so a late end callback would have hidden the mask by then.
  Step(5);
  manager->StartFocus(button, true);
  StepSeconds(0.5);
  EXPECT_TRUE(focus->Owner()->ActiveSelf()) << "the fade-out's end does not hide the new focus";
  EXPECT_FLOAT_EQ(focus->canvasGroup->alpha, 0.66f);
}

}  // namespace
}  // namespace JVT::Tutorial
