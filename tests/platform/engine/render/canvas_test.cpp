#include "platform/engine/render/canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

class CanvasTest : public WorldTest {
 protected:
  void TearDown() override {
    Screen::SetSize(1280, 720);
    WorldTest::TearDown();
  }
};

// A camera that fits the screen keeps the reference whole where it can, never draws a canvas
// unit smaller than its floor allows, and never changes a canvas unit's size in the world.
TEST_F(CanvasTest, AFittedViewShowsMoreUnitsRatherThanSmallerOnes) {
  struct Case {
    int width, height;
    Vec2 canvasSize;
  };
  const Case cases[] = {
      {1920, 1080, {1920, 1080}}, {1280, 720, {1920, 1080}},   // the reference, at its floor
      {2560, 1080, {2560, 1080}}, {3840, 2160, {1920, 1080}},  // wider; larger
      {1024, 768, {1536, 1152}},  {800, 600, {1200, 900}},     // below the floor: more units
      {720, 1280, {1080, 1920}},
  };
  Camera* camera = World::CreateObject("Main Camera")->AddComponent<Camera>();
  camera->fit = {{10 * 16.0f / 9, 10}, 72};
  SceneObject* root = World::CreateUIObject("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    Step();
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 0.5f) << where;
    EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 0.5f) << where;
    EXPECT_NEAR(root->Rect().sizeDelta.y, c.canvasSize.y, 0.5f) << where;
    EXPECT_FLOAT_EQ(canvas->Scale(), 10.0f / 1080) << where;
    // The canvas covers exactly what the camera sees.
    EXPECT_NEAR(canvas->Size().y * canvas->Scale(), 2 * camera->orthographicSize, 1e-4f) << where;
    const float pixelsPerUnit = static_cast<float>(c.height) / canvas->Size().y;
    EXPECT_GE(pixelsPerUnit, 720.0f / 1080 - 1e-4f) << where;
  }
}

TEST_F(CanvasTest, AFixedCameraKeepsTheCanvasTheReferenceHeight) {
  Camera* camera = World::CreateObject("Main Camera")->AddComponent<Camera>();
  camera->orthographicSize = 4;
  SceneObject* root = World::CreateUIObject("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  Screen::SetSize(800, 600);
  Step();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
  EXPECT_NEAR(canvas->Size().x, 1440, 0.5f);
  EXPECT_NEAR(canvas->Size().y, 1080, 0.5f);
  EXPECT_FLOAT_EQ(canvas->Scale(), 8.0f / 1080);
}

}  // namespace
}  // namespace engine
