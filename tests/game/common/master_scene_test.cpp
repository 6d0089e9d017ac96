/*
 * Exercises the Master helpers that need a live scene: screen shape, alpha changes, searches
 * through the object tree, canvas lookup, pointer state, pivot changes and event listeners. The
 * tests build small hierarchies through World, call a static helper and compare the resulting
 * components or pointers. WorldTest supplies the world and Step, which the pointer test uses to
 * let fed input take effect before it is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/common/master.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

using engine::SceneObject;
using engine::World;

class MasterSceneTest : public engine::WorldTest {
 protected:
};

TEST_F(MasterSceneTest, PlatformAndOrientation) {
  EXPECT_FALSE(Master::IsAndroid());
  struct Case {
    int width, height;
    bool portrait;
  };
  // The square case fixes the boundary: 1080 x 1080 is not portrait, so the height has to be
  // strictly greater than the width.
  for (const Case& c : {Case{1080, 1920, true}, Case{1080, 1080, false}, Case{1920, 1080, false}}) {
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_EQ(Master::IsPortrait(), c.portrait) << c.width << " x " << c.height;
  }
}

TEST_F(MasterSceneTest, ChangeAlphaKeepsTheColour) {
  SceneObject* object = World::CreateUIObject("Countdown");
  auto* image = object->AddComponent<engine::Image>();
  auto* text = World::CreateUIObject("Label")->AddComponent<engine::Text>();
  auto* sprite = World::CreateObject("Sprite")->AddComponent<engine::SpriteRenderer>();
  // Three different channel values make a swapped or overwritten channel show up, and the alpha of
  // 1 differs from the values set below.
  const engine::Color colour{0.2f, 0.4f, 0.6f, 1};
  image->color = text->color = sprite->color = colour;

  Master::ChangeAlpha(image, 0.25f);
  Master::ChangeAlpha(text, 0.5f);
  Master::ChangeAlpha(sprite, 0);
  // A null graphic must be ignored. The cast picks the overload, since a bare nullptr would not
  // say which pointer type is meant.
  Master::ChangeAlpha(static_cast<engine::Graphic*>(nullptr), 1);

  EXPECT_EQ(image->color, colour.WithAlpha(0.25f));
  EXPECT_EQ(text->color, colour.WithAlpha(0.5f));
  EXPECT_EQ(sprite->color, colour.WithAlpha(0));
}

TEST_F(MasterSceneTest, GetChildByNameSearchesDepthFirstFromTheParentItself) {
  SceneObject* root = World::CreateObject("Panel");
  SceneObject* first = World::CreateObject("Group", root);
  SceneObject* deep = World::CreateObject("Star", first);
  World::CreateObject("Star", root);
  // Switching the group off shows that the search also goes through inactive objects: the Star
  // inside it is still the expected match.
  first->SetActive(false);

  EXPECT_EQ(Master::GetChildByName(root, "Panel"), root);
  // Depth first means that Group's subtree is finished before root's next child. The deeper Star
  // therefore wins over the one directly under root, which a breadth-first search would return.
  EXPECT_EQ(Master::GetChildByName(root, "Star"), deep);
  EXPECT_EQ(Master::GetChildByName(root, "Moon"), nullptr);
  EXPECT_EQ(Master::GetChildByName(nullptr, "Star"), nullptr);
}

TEST_F(MasterSceneTest, FindAllObjectsOfTypeCoversTheSceneNotTheSurvivors) {
  SceneObject* kept = World::CreateUIObject("Kept");
  kept->AddComponent<engine::Image>();
  // Kept has an Image like the others, but surviving scene loads takes it out of the result.
  kept->DontDestroyOnLoad();
  SceneObject* first = World::CreateUIObject("First");
  auto* a = first->AddComponent<engine::Image>();
  auto* b = World::CreateUIObject("Hidden", first)->AddComponent<engine::Image>();
  b->Owner()->SetActive(false);
  auto* c = World::CreateUIObject("Second")->AddComponent<engine::Image>();

  // The comparison is ordered: a parent comes before its child and the first root before the
  // second. The hidden b is included although its object is inactive.
  EXPECT_EQ(Master::FindAllObjectsOfType<engine::Image>(), (std::vector<engine::Image*>{a, b, c}));
}

TEST_F(MasterSceneTest, NearestAndTopmostActiveCanvas) {
  SceneObject* outer = World::CreateUIObject("Outer");
  auto* outerCanvas = outer->AddComponent<engine::Canvas>();
  SceneObject* middle = World::CreateUIObject("Middle", outer);
  auto* middleCanvas = middle->AddComponent<engine::Canvas>();
  SceneObject* inner = World::CreateUIObject("Inner", middle);
  auto* disabled = inner->AddComponent<engine::Canvas>();
  // The disabled canvas sits on the image's own object, so a lookup that ignored the enabled flag
  // would return it as the nearest one.
  disabled->SetEnabled(false);
  auto* image = inner->AddComponent<engine::Image>();
  auto* loose = World::CreateUIObject("Loose")->AddComponent<engine::Image>();

  // The walk up from the image passes Inner's disabled canvas, then meets Middle and last Outer.
  // Nearest stops at Middle, and topmost goes on to Outer.
  EXPECT_EQ(Master::GetNearestCanvas(image), middleCanvas);
  EXPECT_EQ(Master::GetTopmostCanvas(image), outerCanvas);
  EXPECT_EQ(Master::GetNearestCanvas(loose), nullptr);
  EXPECT_EQ(Master::GetTopmostCanvas(loose), nullptr);
}

TEST_F(MasterSceneTest, HasTouchScreenWhileThePointerIsHeld) {
  engine::Input::FeedPointerDown({10, 10});
  Step();
  EXPECT_TRUE(Master::HasTouchScreen());
  engine::Input::FeedPointerUp({10, 10});
  Step();
  EXPECT_FALSE(Master::HasTouchScreen());
}

TEST_F(MasterSceneTest, SetPivotLeavesTheRectangleWhereItIs) {
  SceneObject* parent = World::CreateUIObject("Frame");
  parent->Rect().sizeDelta = {400, 300};
  SceneObject* panel = World::CreateUIObject("Panel", parent);
  // The anchors span 0.5 x 400 = 200 by 300 units, and sizeDelta is added to that span, which
  // gives a panel of 180 x 260.
  panel->Rect().anchorMin = {0, 0};
  panel->Rect().anchorMax = {0.5f, 1};
  panel->Rect().sizeDelta = {-20, -40};
  panel->Rect().anchoredPosition = {30, -10};
  // Uneven scale and a rotation make the check strict: a position correction worked out from the
  // unscaled, unrotated size would shift the corners.
  panel->SetLocalScale({2, 1.5f, 1});
  panel->SetLocalEulerAngles({0, 0, 30});

  engine::Vec2 before[4], after[4];
  panel->WorldCorners(before);
  // The corners are taken before and after, because changing the pivot alone would move the
  // rectangle; the helper has to adjust the position to make up for it.
  Master::SetPivot(panel, {0, 1});
  panel->WorldCorners(after);

  EXPECT_EQ(panel->Rect().pivot, (engine::Vec2{0, 1}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 1e-3) << "corner " << i;
    EXPECT_NEAR(after[i].y, before[i].y, 1e-3) << "corner " << i;
  }
}

TEST_F(MasterSceneTest, EventTriggerListeners) {
  using engine::PointerEventType;
  auto* trigger = World::CreateUIObject("Button")->AddComponent<engine::EventTrigger>();
  std::vector<int> heard;
  // The returned subscription has to be kept, since it controls how long the listener stays
  // attached. Resetting it below detaches this listener alone.
  engine::Subscription first = Master::AddEventTriggerListener(
      trigger, PointerEventType::PointerDown, [&](engine::PointerEventData&) { heard.push_back(1); });
  engine::Subscription second = Master::AddEventTriggerListener(
      trigger, PointerEventType::PointerDown, [&](engine::PointerEventData&) { heard.push_back(2); });
  engine::Subscription up =
      Master::AddEventTriggerListener(trigger, PointerEventType::PointerUp, [](engine::PointerEventData&) {});
  // Three listeners give two entries: the two for PointerDown share the first one, and PointerUp
  // gets its own.
  ASSERT_EQ(trigger->triggers.size(), 2u);

  engine::PointerEventData data;
  // Raising the entry's callback directly leaves out pointer hit testing, so the listeners and
  // their order are tested on their own.
  trigger->triggers[0]->callback.Raise(data);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));

  first.Reset();
  heard.clear();
  trigger->triggers[0]->callback.Raise(data);
  EXPECT_EQ(heard, (std::vector<int>{2}));

  // Only the first entry of a type takes listeners; RemoveAll takes every entry of it away.
  trigger->triggers.push_back(std::make_unique<engine::EventTrigger::Entry>(PointerEventType::PointerDown));
  Master::RemoveAllEventTriggerListener(trigger, PointerEventType::PointerDown);
  ASSERT_EQ(trigger->triggers.size(), 1u);
  EXPECT_EQ(trigger->triggers[0]->eventID, PointerEventType::PointerUp);
  EXPECT_FALSE(second.Active()) << "its entry went with RemoveAll";
}

}  // namespace
}  // namespace JVT::Common
