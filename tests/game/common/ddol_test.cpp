/*
 * Covers a hub object that is made on first request, survives scene loads and passes application
 * events on to subscribers. The tests reach it through Instance(), drive the world's pause, quit
 * and frame steps, and count what arrives. Once destroyed, the hub is replaced by a new one on the
 * next request, and subscriptions made on the old one don't carry over.
 */
#include "game/common/ddol.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

using DDOLTest = engine::WorldTest;

TEST_F(DDOLTest, OneHubThatOutlivesSceneLoads) {
  DDOL* first = DDOL::Instance();
  DDOL* second = DDOL::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Owner()->name, "DDOL");
  int hubs = 0;
  // Equal pointers don't rule out a stray second object, so the roots with this name are counted
  // too.
  for (engine::SceneObject* root : engine::World::Roots()) hubs += root->name == "DDOL" ? 1 : 0;
  EXPECT_EQ(hubs, 1);

  engine::World::RegisterScene("Next", [] { engine::World::CreateObject("Scenery"); });
  engine::World::LoadScene("Next");
  Step(2);
  EXPECT_EQ(DDOL::Instance(), first);
}

TEST_F(DDOLTest, RelaysPauseQuitAndFrames) {
  DDOL* hub = DDOL::Instance();
  std::vector<bool> pauses;
  int quits = 0, frames = 0;
  // The subscriptions are declared after the counters they capture by reference, so they are
  // destroyed before them.
  engine::Subscription pause =
      hub->OnApplicationPauseE.Subscribe([&](bool paused) { pauses.push_back(paused); });
  engine::Subscription quit = hub->OnApplicationQuitE.Subscribe([&] { ++quits; });
  engine::Subscription frame = hub->OnUpdateE.Subscribe([&] { ++frames; });

  engine::World::AppPause(true);
  engine::World::AppPause(false);
  Step(3);
  engine::World::AppQuit();

  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(frames, 3);
}

TEST_F(DDOLTest, ADestroyedHubIsMadeAgainWithoutItsListeners) {
  DDOL* old = DDOL::Instance();
  int pauses = 0;
  engine::Subscription listener = old->OnApplicationPauseE.Subscribe([&](bool) { ++pauses; });
  engine::World::Destroy(old->Owner());
  Step();

  DDOL* fresh = DDOL::Instance();
  ASSERT_NE(fresh, nullptr);
  // The old subscription is still held here, yet the new hub starts empty: listeners must
  // subscribe again after a hub is replaced.
  EXPECT_TRUE(fresh->OnApplicationPauseE.Empty());
  engine::World::AppPause(true);
  EXPECT_EQ(pauses, 0);
}

}  // namespace
}  // namespace JVT::Common
