/*
 * Checks how the camera maps screen pixels to world units, and which object a point query finds
 * when box colliders overlap. Each test builds its own objects in the fixture's world and asks
 * about points worked out by hand.
 */
#include "platform/engine/core/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/core/box_collider.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

using CameraTest = WorldTest;

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  Screen::SetSize(1280, 720);
  Camera* camera = World::CreateObject("Main Camera")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  Vec3 centre = camera->ScreenToWorldPoint({640, 360});
  EXPECT_NEAR(centre.x, 0, 1e-5);
  EXPECT_NEAR(centre.y, 0, 1e-5);
  Vec3 topLeft = camera->ScreenToWorldPoint({0, 0});
  EXPECT_NEAR(topLeft.y, 5, 1e-5);
  // The view reaches 5 units up from the centre, and the width follows the screen's shape: 5 *
  // 1280 / 720 is about 8.89.
  EXPECT_NEAR(topLeft.x, -5 * 1280.0 / 720.0, 1e-4);
  Vec2 back = camera->WorldToScreenPoint({1.5f, -2, 0});
  Vec3 again = camera->ScreenToWorldPoint(back);
  EXPECT_NEAR(again.x, 1.5, 1e-4);
  EXPECT_NEAR(again.y, -2, 1e-4);
}

TEST_F(CameraTest, PointQueryHitsTheTopmostActiveCollider) {
  SceneObject* board = World::CreateObject("board");
  SceneObject* below = World::CreateObject("below", board);
  SceneObject* above = World::CreateObject("above", board);
  below->AddComponent<BoxCollider>()->size = {2, 2};
  auto* box = above->AddComponent<BoxCollider>();
  box->size = {1, 1};
  above->SetLocalPosition({0.5f, 0, 0});
  above->SetLocalEulerAngles({0, 0, 45});
  // Turned by 45 degrees, the unit box reaches about 0.707 up from its centre; unturned it would
  // end at 0.5.
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.6f}), above);    // inside the turned box
  // The offset is (0.45, 0.45), whose sum 0.9 is past 0.707, though an unturned box would contain
  // it.
  EXPECT_EQ(Physics2D::OverlapPoint({0.95f, 0.45f}), below);  // outside it, inside the big one
  box->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), below);
  // Sibling order decides which is topmost, so the later sibling now wins.
  below->SetAsLastSibling();
  box->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), below);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
}

}  // namespace
}  // namespace engine
