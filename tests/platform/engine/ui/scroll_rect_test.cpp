/*
 * Drives a vertical ScrollRect both by setting its normalized position and by feeding it pointer
 * input frame by frame. The position is 1 at the top and 0 at the bottom, and the column's 1000
 * less the view's 400 leaves 600 units between them. DragUp leaves the finger down, so a test has
 * to feed the pointer up itself before it drags again.
 */
#include "platform/engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/ui/image.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

/// A 600 x 400 view in the middle of a 1920 x 1080 screen (one pixel, one canvas unit) over
/// a column 1000 high, which may scroll 600 up and down.
class ScrollRectTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MainLoop::InstallSystems();
    Screen::SetSize(1920, 1080);
    World::CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* canvas = World::CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* view = World::CreateUIObject("view", canvas);
    view->Rect().sizeDelta = {600, 400};
    view->AddComponent<Image>();
    content = World::CreateUIObject("content", view);
    content->Rect().sizeDelta = {600, 1000};
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->content = content;
    scroll->viewport = view;
    Step();
  }

  /// The finger goes down at the screen's middle and moves up by `pixels` over 10 frames.
  void DragUp(float pixels) {
    Vec2 at{960, 540};
    Input::FeedPointerDown(at);
    Step();
    for (int i = 1; i <= 10; ++i) {
      // Pointer y grows downwards, so moving up subtracts. For 200 pixels the finger goes from 540
      // through 520 and so on to 340, one step a frame.
      Input::FeedPointerMove({at.x, at.y - pixels * static_cast<float>(i) / 10});
      Step();
    }
  }
  // The column's top edge in the view's space, where y grows upwards from the middle: the 400-high
  // view reaches from -200 to 200.
  float ContentTop() const { return content->LocalPosition().y + content->LocalRect().yMax(); }

  SceneObject* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, VerticalPositionRunsFromTheTopAtOneToTheBottomAtZero) {
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(ContentTop(), 200) << "the column's top at the view's top";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->LocalPosition().y + content->LocalRect().y, -200)
      << "its bottom at the view's bottom";
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollRectTest, DraggingUpShowsWhatIsBelowAndAnOvershootSpringsBack) {
  scroll->SetVerticalNormalizedPosition(1);
  DragUp(200);
  // 200 of the 600 units are used up, leaving about 0.667.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 200.0f / 600, 1e-3);
  EXPECT_FLOAT_EQ(content->LocalPosition().x, 0) << "a vertical view never moves sideways";
  // Lifted where the drag ended, 540 - 200 = 340, so the release itself adds no movement.
  Input::FeedPointerUp({960, 340});
  Step();

  // About 400 units are left below, so 900 pixels go well past the end and the position turns
  // negative while the finger holds it there.
  DragUp(900);
  EXPECT_LT(scroll->VerticalNormalizedPosition(), 0) << "stretched past the bottom end";
  Input::FeedPointerUp({960, 0});
  // With the finger up, a second of frames gives the spring time to bring the column back to its
  // end.
  StepSeconds(1);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3);
}

}  // namespace
}  // namespace engine
