/*
 * Checks which UI object EventSystem::RaycastAbove reports as lying over a given object at a
 * screen point. The fixture builds a camera, a canvas and a button; a table of cases then adds one
 * arrangement each and names the cover expected, with null for none. A last test asks the same
 * about an object that is on no canvas. A frame is stepped between building a scene and asking
 * about it.
 */
#include "platform/engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

// A button in the middle of the screen (the default 1280 x 720), on a canvas of its own.
class RaycastAboveTest : public WorldTest {
 protected:
  void SetUp() override {
    World::CreateObject("Main Camera")->AddComponent<Camera>();
    canvas = MakeCanvas("Canvas", 0);
    button = Picture("button", canvas, 200);
  }

  static SceneObject* MakeCanvas(const char* name, int sortingOrder) {
    SceneObject* object = World::CreateUIObject(name);
    object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return object;
  }
  static SceneObject* Picture(const char* name, SceneObject* parent, float size) {
    SceneObject* object = World::CreateUIObject(name, parent);
    object->Rect().sizeDelta = {size, size};
    object->AddComponent<Image>();
    return object;
  }

  // Half of 1280 x 720, so the point falls on the button and on each picture the cases add.
  static constexpr Vec2 kCentre{640, 360};
  SceneObject* canvas = nullptr;
  SceneObject* button = nullptr;
};

TEST_F(RaycastAboveTest, OnlyTargetsDrawnOverTheObjectAndNotPartOfItCount) {
  struct Case {
    std::string name;
    std::function<SceneObject*()> arrange;  // what covers the button, or null
  };
  const Case cases[] = {
      {"nothing else", [] { return nullptr; }},
      {"a panel after it on its canvas", [this] { return Picture("panel", canvas, 1000); }},
      {"a part of it", [this] { return Picture("icon", button, 50), nullptr; }},
      {"a background before it, while it takes no touches itself",
       [this] {
         // First sibling means drawn before the button. With its raycastTarget off the button is
         // no target itself, yet its place in the drawing order must still keep the background
         // from counting.
         Picture("background", canvas, 1000)->SetAsFirstSibling();
         button->GetComponent<Image>()->raycastTarget = false;
         return nullptr;
       }},
      {"a canvas drawn above, made before it",
       [] {
         // Order 5 beats the button's canvas at 0 although this canvas comes first among its
         // siblings, so sortingOrder has to win over the hierarchy.
         SceneObject* top = MakeCanvas("Top", 5);
         top->SetAsFirstSibling();
         return Picture("popup", top, 1000);
       }},
      {"a canvas drawn beneath, made after it",
       [] { return Picture("under", MakeCanvas("Under", -5), 1000), nullptr; }},
      {"a panel after it that lets touches through",
       [this] {
         Picture("glass", canvas, 1000)->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         return nullptr;
       }},
      {"a panel after it, while its own group lets touches through",
       [this] {
         SceneObject* group = World::CreateUIObject("group", canvas);
         group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // The group that lets touches through holds only the button. The panel is outside it and
         // still blocks, so the button's own group must not hide what covers it.
         button->SetParent(group, false);
         return Picture("panel", canvas, 1000);
       }},
  };
  for (const Case& c : cases) {
    // The lambdas read canvas and button when called, so SetUp has to point both at the new scene
    // before arrange runs.
    RestartEngine();
    SetUp();
    SceneObject* cover = c.arrange();
    Step();
    EXPECT_EQ(EventSystem::RaycastAbove(kCentre, *button), cover) << c.name;
  }
}

TEST_F(RaycastAboveTest, AnyCanvasTargetLiesOverAWorldObject) {
  SceneObject* ball = World::CreateObject("Ball");
  Step();
  EXPECT_EQ(EventSystem::RaycastAbove(kCentre, *ball), button);
  // The corner is well outside the 200-unit button around the centre, so nothing covers the ball
  // there.
  EXPECT_EQ(EventSystem::RaycastAbove({5, 5}, *ball), nullptr);
}

}  // namespace
}  // namespace engine
