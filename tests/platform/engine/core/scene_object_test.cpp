/*
 * Checks the positions, rotations, scales and order that scene objects get from their parents.
 * Tests set local values and read the world ones, or set world values and read the local ones that
 * follow. The rect test does this for layout, where the local position comes from anchors, pivot
 * and the parent's size.
 */
#include "platform/engine/core/scene_object.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using SceneObjectTest = WorldTest;

TEST_F(SceneObjectTest, WorldPositionGoesThroughTheParentChain) {
  SceneObject* parent = World::CreateObject("parent");
  SceneObject* child = World::CreateObject("child", parent);
  parent->SetLocalPosition({2, 0, 1});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  child->SetLocalPosition({1, 0, 0.5f});
  // (1, 0) doubles to (2, 0), turns to (0, 2) and moves by (2, 0) to (2, 2); z is 1 + 0.5.
  ExpectNear(child->Position(), {2, 2, 1.5f});
  ExpectNear(child->EulerAngles(), {0, 0, 90});
  child->SetPosition({0, 0, 0});
  // The same steps backwards: less the parent's position it is (-2, 0, -1), turned back (0, 2,
  // -1), and halved in x and y (0, 1, -1).
  ExpectNear(child->LocalPosition(), {0, 1, -1});
  ExpectNear(child->Position(), {0, 0, 0});
}

TEST_F(SceneObjectTest, ReparentingKeepsWorldValuesWhenAsked) {
  SceneObject* a = World::CreateObject("a");
  SceneObject* b = World::CreateObject("b");
  b->SetLocalPosition({5, 5, 0});
  b->SetLocalScale({0.5f, 0.5f, 1});
  SceneObject* o = World::CreateObject("o", a);
  o->SetLocalPosition({1, 1, 0});
  o->SetParent(b, true);
  ExpectNear(o->Position(), {1, 1, 0});
  ExpectNear(o->LossyScale(), {1, 1, 1});
  o->SetParent(a, false);
  // Without keeping world values the local ones carry over, and under b the local position was (1
  // - 5) / 0.5 = -8.
  ExpectNear(o->LocalPosition(), {-8, -8, 0});
}

TEST_F(SceneObjectTest, RectLaysOutInItsParentRect) {
  SceneObject* canvas = World::CreateUIObject("canvas");
  canvas->Rect().sizeDelta = {1920, 1080};
  SceneObject* corner = World::CreateUIObject("corner", canvas);
  corner->Rect().anchorMin = corner->Rect().anchorMax = {1, 1};  // top right
  corner->Rect().pivot = {1, 1};
  corner->Rect().sizeDelta = {200, 100};
  corner->Rect().anchoredPosition = {-10, -20};
  // The canvas's top right is (960, 540) from its centre; the offset of (-10, -20) gives (950,
  // 520).
  ExpectNear(corner->LocalPosition(), {950, 520, 0});
  Rect r = corner->LocalRect();
  // With the pivot on the right edge, the rect runs from -200 to 0.
  EXPECT_FLOAT_EQ(r.x, -200);
  EXPECT_FLOAT_EQ(r.height, 100);

  SceneObject* stretch = World::CreateUIObject("stretch", canvas);
  stretch->Rect().anchorMin = {0, 0};
  stretch->Rect().anchorMax = {1, 1};
  stretch->Rect().sizeDelta = {-100, 0};
  // Between spread anchors sizeDelta adds to the parent's size: 1920 - 100.
  EXPECT_FLOAT_EQ(stretch->LocalRect().width, 1820);
  // When the canvas widens, an anchored object follows its anchor.
  canvas->Rect().sizeDelta = {2520, 1080};
  ExpectNear(corner->LocalPosition(), {1250, 520, 0});
  corner->SetPosition({0, 0, 0});
  // The anchor is now at 2520 / 2 = 1260, so reaching 0 takes an offset of -1260.
  EXPECT_FLOAT_EQ(corner->Rect().anchoredPosition.x, -1260);
}

TEST_F(SceneObjectTest, SiblingOrderCanBeChanged) {
  SceneObject* p = World::CreateObject("p");
  SceneObject* a = World::CreateObject("a", p);
  SceneObject* b = World::CreateObject("b", p);
  SceneObject* c = World::CreateObject("c", p);
  a->SetAsLastSibling();
  c->SetAsFirstSibling();
  EXPECT_EQ(p->Children(), (std::vector<SceneObject*>{c, b, a}));
  EXPECT_EQ(b->SiblingIndex(), 1);
}

}  // namespace
}  // namespace engine
