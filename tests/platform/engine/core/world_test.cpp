/*
 * Drives a small world frame by frame and checks when component hooks run, when destroyed objects
 * vanish and what scene loads, templates, clones and name searches yield. Probe components append
 * "label:hook" to one shared log, and the lifecycle tests compare that log with the expected
 * order. Waking happens inside the call that activates an object, while start, update, destruction
 * and scene loads wait for Step(). The log outlives a single test, so the fixture empties it
 * before each one.
 */
#include "platform/engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

std::vector<std::string> hooks;

// Cloneable lets an object carrying this component be copied by World::Instantiate; counter and
// partner are there for the clone test to compare.
struct Probe : Cloneable<Probe> {
  std::string label = "probe";
  int counter = 0;
  Ref<SceneObject> partner;
  void OnCreate() override { hooks.push_back(label + ":create"); }
  void OnEnable() override { hooks.push_back(label + ":enable"); }
  void OnStart() override { hooks.push_back(label + ":start"); }
  void OnUpdate() override { hooks.push_back(label + ":update"); }
  void OnDisable() override { hooks.push_back(label + ":disable"); }
  void OnDestroy() override { hooks.push_back(label + ":destroy"); }
  void OnAppPause(bool paused) override { hooks.push_back(label + (paused ? ":pause" : ":resume")); }
  // Runs on the copy, whose partner still names the original's target. Remap swaps that target for
  // its counterpart if it was cloned along, and keeps it if it lies outside the cloned hierarchy.
  void OnCloned(const CloneMap& map) override { partner.Remap(map); }
};

// If the object and its parents are active, the closing SetActive wakes the probe, so create and
// enable are already logged when this returns. Under an inactive parent nothing is logged yet. An
// object that was itself inactive stays so.
Probe* AddProbe(SceneObject* o, const std::string& label) {
  // Set the label before the component wakes: add it to an inactive object first.
  bool active = o->ActiveSelf();
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>();
  p->label = label;
  o->SetActive(active);
  return p;
}

class WorldLifecycleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    hooks.clear();
  }
};

TEST_F(WorldLifecycleTest, HooksRunInOrderAcrossFrames) {
  SceneObject* o = World::CreateObject("o");
  AddProbe(o, "p");
  // The first frame logs start and update, the second just update, which makes the two updates in
  // the list below.
  Step(2);
  // Deactivating and then destroying must log a single disable, followed by destroy at the end of
  // the frame.
  o->SetActive(false);
  World::Destroy(o);
  Step();
  EXPECT_EQ(hooks, (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:update", "p:update",
                                             "p:disable", "p:destroy"}));
}

TEST_F(WorldLifecycleTest, ComponentsOnInactiveObjectsWakeWhenFirstActivated) {
  SceneObject* parent = World::CreateObject("parent");
  SceneObject* child = World::CreateObject("child", parent);
  parent->SetActive(false);
  AddProbe(child, "c");
  Step();
  EXPECT_TRUE(hooks.empty());
  // Activating the parent reaches down to the child and wakes it before the call returns; no frame
  // has to pass for create and enable.
  parent->SetActive(true);
  EXPECT_EQ(hooks, (std::vector<std::string>{"c:create", "c:enable"}));
  Step();
  EXPECT_EQ(hooks.back(), "c:update");
}

TEST_F(WorldLifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  SceneObject* parent = World::CreateObject("parent");
  SceneObject* child = World::CreateObject("child", parent);
  Ref<SceneObject> childRef(child);
  Ref<Probe> probe(AddProbe(child, "c"));
  World::Destroy(parent);
  World::Destroy(parent);  // twice is harmless
  EXPECT_TRUE(childRef);
  Step();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probe);
  EXPECT_EQ(hooks.back(), "c:destroy");
  EXPECT_TRUE(World::Roots().empty());
}

TEST_F(WorldLifecycleTest, WeakReferenceStaysAbsentAfterItsSlotIsReused) {
  SceneObject* first = World::CreateObject("first");
  // A reference that remembered nothing but the slot would come alive again and point at the
  // second object. The checks hold whether or not the slot is really reused.
  Ref<SceneObject> ref(first);
  World::Destroy(first);
  Step();
  SceneObject* second = World::CreateObject("second");  // most likely in the freed slot
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(Ref<SceneObject>(second));
}

TEST_F(WorldLifecycleTest, SceneLoadKeepsOnlySurvivors) {
  int built = 0;
  std::string loaded;
  // The builder runs at each load and captures locals by reference, so they have to outlive the
  // Step() calls.
  World::RegisterScene("A", [&] {
    ++built;
    World::CreateObject("fromA");
  });
  Subscription listener = World::OnSceneLoaded().Subscribe([&](const std::string& name) { loaded = name; });
  SceneObject* keeper = World::CreateObject("keeper");
  keeper->DontDestroyOnLoad();
  World::CreateObject("temporary");
  World::LoadScene("A");
  EXPECT_NE(World::Find("temporary"), nullptr);  // the load happens at the frame's end
  Step();
  EXPECT_EQ(World::ActiveSceneName(), "A");
  EXPECT_EQ(loaded, "A");
  EXPECT_EQ(World::Find("temporary"), nullptr);
  EXPECT_NE(World::Find("keeper"), nullptr);
  EXPECT_NE(World::Find("fromA"), nullptr);
  // Loading the active scene again is a full reload: the earlier "fromA" goes and a new one is
  // built. That leaves two roots, the keeper and one "fromA".
  World::LoadScene("A");
  Step();
  EXPECT_EQ(built, 2);
  EXPECT_EQ(World::Roots().size(), 2u);
}

TEST_F(WorldLifecycleTest, TemplateComponentsWakeOnceTheHierarchyIsComplete) {
  std::vector<int> childCountsAtCreate;
  struct Counter : Component {
    std::vector<int>* out = nullptr;
    void OnCreate() override { out->push_back(Owner()->ChildCount()); }
  };
  Template t{"group", [&](SceneObject* parent) {
               SceneObject* root = World::CreateObject("group", parent);
               // The pointer is set after AddComponent returns, so the wake has to wait. An
               // immediate OnCreate would go through a null pointer, and would count 0 children
               // instead of the 2 added below.
               root->AddComponent<Counter>()->out = &childCountsAtCreate;
               World::CreateObject("a", root);
               World::CreateObject("b", root);
               return root;
             }};
  SceneObject* holder = World::CreateObject("holder");
  SceneObject* made = World::Instantiate(t, holder);
  EXPECT_EQ(made->Parent(), holder);
  EXPECT_EQ(childCountsAtCreate, (std::vector<int>{2}));
}

TEST_F(WorldLifecycleTest, CloneCopiesStateAndRemapsInnerReferences) {
  SceneObject* original = World::CreateObject("sticker");
  SceneObject* inner = World::CreateObject("picture", original);
  SceneObject* outside = World::CreateObject("board");
  original->SetLocalPosition({1, 2, 3});
  Probe* probe = AddProbe(original, "orig");
  probe->counter = 7;
  probe->partner = inner;
  Probe* other = AddProbe(inner, "inner");
  // This target is not part of the cloned hierarchy, although it becomes the parent of the copy,
  // so the copied reference must still point at the same board.
  other->partner = outside;

  SceneObject* copy = World::Instantiate(*original, outside);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->Parent(), outside);
  EXPECT_EQ(copy->LocalPosition(), (Vec3{1, 2, 3}));
  auto* copied = copy->GetComponent<Probe>();
  ASSERT_NE(copied, probe);
  EXPECT_EQ(copied->counter, 7);
  EXPECT_EQ(copied->partner.Get(), copy->Find("picture"));  // inside the copy: remapped
  EXPECT_EQ(copy->Find("picture")->GetComponent<Probe>()->partner.Get(), outside);  // outside: kept
}

TEST_F(WorldLifecycleTest, FindPrefersActiveObjectsAndTakesPaths) {
  SceneObject* panel = World::CreateObject("Panel");
  SceneObject* hidden = World::CreateObject("Button", panel);
  hidden->SetActive(false);
  SceneObject* other = World::CreateObject("Other");
  SceneObject* shown = World::CreateObject("Button", other);
  // The hidden button was created first, so taking the first match by name would give the wrong
  // one.
  EXPECT_EQ(World::Find("Button"), shown);
  EXPECT_EQ(World::Find("Panel/Button"), nullptr);
  // FindAny also accepts inactive objects, but for a bare name that fits both it still gives the
  // active one, as the next check shows.
  EXPECT_EQ(World::FindAny("Panel/Button"), hidden);
  EXPECT_EQ(World::FindAny("Button"), shown);
  EXPECT_EQ(World::Find("Missing"), nullptr);
}

TEST_F(WorldLifecycleTest, AppPauseReachesActiveComponents) {
  AddProbe(World::CreateObject("a"), "a");
  SceneObject* off = World::CreateObject("off");
  AddProbe(off, "off");
  off->SetActive(false);
  // Both probes were awake by now, so their waking and the disabling of "off" are dropped from the
  // log. What remains to show is that a component already created, but now inactive, hears nothing
  // of the pause.
  hooks.clear();
  World::AppPause(true);
  World::AppPause(false);
  EXPECT_EQ(hooks, (std::vector<std::string>{"a:pause", "a:resume"}));
}

}  // namespace
}  // namespace engine
