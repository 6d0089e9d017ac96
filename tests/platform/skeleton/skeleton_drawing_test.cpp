/*
 * Renders a skeleton through the world renderer and through the UI graphic, then checks single
 * pixels of the saved frame. SetUp prepares the renderer, the engine systems and a camera with a
 * black background; a test builds its objects, steps the main loop and calls PixelAt. The test
 * picture is plain white, so a pixel is black where nothing was drawn and otherwise shows the
 * colour the drawing code gave it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/platform/skeleton/skeleton_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace skeleton {
namespace {

using engine::Vec2;

// Draws on a 160 x 90 frame (9 pixels per world unit, 12 canvas units per pixel) and reads it back.
class SkeletonDrawingTest : public engine::WorldTest, protected SkeletonFixture {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;

  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(engine::Renderer::Init(true, kWidth, kHeight, ""));
    engine::MainLoop::InstallSystems();
    // The background is opaque black, which is what the tests take as "nothing drawn here".
    engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0,
                                                                                                   1};
  }

  /// Red, green and blue at a world point of the last frame.
  std::vector<int> PixelAt(Vec2 world) {
    const auto file = folder.path / "frame.png";
    EXPECT_TRUE(engine::Renderer::SaveLastFrame(file));
    auto frame = engine::Texture::FromFile(file);
    // The world origin is the middle of the frame. World y points up while rows count down from
    // the top, hence the minus. For (6.77, 2.27) this gives x = 80 + 60.93, cut to 140, and y = 45
    // - 20.43, cut to 24.
    int x = static_cast<int>(kWidth / 2 + world.x * 9), y = static_cast<int>(kHeight / 2 - world.y * 9);
    // A pixel takes four bytes; the fourth, alpha, is not returned.
    const uint8_t* p = frame->Pixels() + (static_cast<size_t>(y) * frame->Width() + x) * 4;
    return {p[0], p[1], p[2]};
  }

  engine::TempFolder folder;
};

TEST_F(SkeletonDrawingTest, TheWorldRendererDrawsEachRegionWhereItsBonesPutIt) {
  SkeletonData data = ReadChain();
  auto* renderer = engine::World::CreateObject("Chain")->AddComponent<SkeletonRenderer>();
  renderer->scale = 0.25f;
  renderer->SetSkeletonData(&data);
  // The animation state is fetched after the data is set, since it plays animations from that
  // data.
  renderer->GetAnimationState()->SetAnimation(0, "bend", false);
  StepSeconds(0.5);
  // Half-way the tip stands at (27.07, 9.07) skeleton units (see the skeleton test), a quarter
  // of that in the world; its hat is stretched to 2 x 1 world units by the middle bone.
  EXPECT_EQ(PixelAt({6.77f, 2.27f}), (std::vector<int>{255, 255, 255}));
  // 0.83 to the right of the hat's centre. This is inside the stretched half width of 1 but
  // outside the unstretched half width of 0.5, so it proves the middle bone's scale.
  EXPECT_EQ(PixelAt({7.6f, 2.27f}), (std::vector<int>{255, 255, 255}));
  // 0.68 above the centre, beyond the half height of 0.5. The root's 45 degrees and the middle's
  // -45 cancel out, so the hat stands upright and its edges follow the axes.
  EXPECT_EQ(PixelAt({6.77f, 2.95f}), (std::vector<int>{0, 0, 0}));
  // In the setup pose the tip is 20 units along x, which is 5 in the world.
  EXPECT_EQ(PixelAt({5, 0}), (std::vector<int>{0, 0, 0})) << "the setup pose's place";
}

TEST_F(SkeletonDrawingTest, TheUiGraphicIsClippedByItsMaskAndFadedByItsCanvasGroup) {
  SkeletonData data = Read(nlohmann::json::parse(R"({"format": "pimbo-skeleton", "version": 1,
      "atlas": {"image": "atlas.png", "regions": {"plain": [0, 0, 4, 4]}},
      "bones": [{"name": "root"}], "slots": [{"name": "hand", "bone": "root", "attachment": "hand"}],
      "skins": {"default": {"hand": {"hand": {"region": "plain"}}}}})"))
                          .Value();
  engine::SceneObject* canvas = engine::World::CreateUIObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // The mask keeps the right half of the hand's 360 x 360 canvas units.
  engine::SceneObject* mask = engine::World::CreateUIObject("Mask", canvas);
  mask->AddComponent<engine::Mask>();
  // 180 wide and centred at 90, the mask covers x from 0 to 180 canvas units. Its half height of
  // 200 is more than the hand's 180.
  mask->Rect().sizeDelta = {180, 400};
  mask->Rect().anchoredPosition = {90, 0};
  engine::SceneObject* group = engine::World::CreateUIObject("Group", mask);
  group->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  // Undoes the mask's shift, so the hand is centred on the canvas again and the mask's left edge
  // cuts it in the middle.
  group->Rect().anchoredPosition = {-90, 0};
  auto* hand = engine::World::CreateUIObject("Hand", group)->AddComponent<SkeletonGraphic>();
  // The region is 4 units wide, so a scale of 90 makes the 360 canvas units.
  hand->scale = 90;
  hand->color = {1, 0, 0, 1};
  hand->SetSkeletonData(&data);
  Step();

  // Allows a difference of 2 per channel, because half of 255 is 127.5 and blending may round
  // either way.
  auto near = [](std::vector<int> pixel, std::vector<int> expected) {
    for (size_t i = 0; i < 3; ++i) {
      if (std::abs(pixel[i] - expected[i]) > 2) return false;
    }
    return true;
  };
  EXPECT_TRUE(near(PixelAt({0.8f, 0}), {128, 0, 0})) << "faded to half";
  EXPECT_TRUE(near(PixelAt({-0.8f, 0}), {0, 0, 0})) << "clipped";
  // 1.8 world units are about 194 canvas units: above the hand's edge at 180 but still inside the
  // mask at 200, so the hand's own size is what leaves this pixel black.
  EXPECT_TRUE(near(PixelAt({0.8f, 1.8f}), {0, 0, 0})) << "above the hand";
  hand->maskable = false;
  Step();
  // The pixel is half red, not full red: leaving the mask does not take the graphic out of its
  // canvas group.
  EXPECT_TRUE(near(PixelAt({-0.8f, 0}), {128, 0, 0})) << "not maskable: drawn outside the mask";
}

}  // namespace
}  // namespace skeleton
