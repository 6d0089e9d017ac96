/*
 * Checks the life of pooled copies: the pool copies an original under a spawner object, hands
 * copies out, takes them back and offers them again. The fixture records what OnObjRemoved
 * reports, so tests can see which objects came back and in what order. Current and available lists
 * are checked separately, since a copy changes list as it is handed out or returned.
 */
#include "game/common/object_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

using engine::SceneObject;

class ObjectPoolTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    original = engine::World::CreateObject("Star");
    spawner = engine::World::CreateObject("Spawner");
    pool = std::make_unique<ObjectPool>(original, spawner);
    pool->OnObjRemoved = [this](SceneObject* obj) { returned.push_back(obj); };
  }

  SceneObject* original = nullptr;
  SceneObject* spawner = nullptr;
  std::unique_ptr<ObjectPool> pool;
  std::vector<SceneObject*> returned;
};

TEST_F(ObjectPoolTest, ReturnedCopiesAreHandedOutAgainInTurn) {
  SceneObject* a = pool->GetObjInPool();
  SceneObject* b = pool->GetObjInPool();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->name, "Star");
  EXPECT_EQ(a->Parent(), spawner);
  EXPECT_EQ(pool->ListCurrent().size(), 2u);

  SceneObject* elsewhere = engine::World::CreateObject("Elsewhere");
  // Moving b away shows that a return also puts the copy back under the spawner.
  b->SetParent(elsewhere);
  pool->RemoveAllCurrentObj();
  EXPECT_EQ(returned, (std::vector<SceneObject*>{a, b}));
  EXPECT_EQ(b->Parent(), spawner);
  EXPECT_TRUE(pool->ListCurrent().empty());

  // Copies come back first in, first out. The spawner still has two children afterwards, which
  // proves that no third copy was made.
  EXPECT_EQ(pool->GetObjInPool(), a);
  EXPECT_EQ(pool->GetObjInPool(), b);
  EXPECT_EQ(spawner->ChildCount(), 2);
}

TEST_F(ObjectPoolTest, SomethingItDidNotHandOutIsLeftAlone) {
  SceneObject* stranger = engine::World::CreateObject("Stranger");
  // Neither an unknown object nor null may raise the callback, enter the available list or be
  // given a new parent.
  pool->RemoveObj(stranger);
  pool->RemoveObj(nullptr);
  EXPECT_TRUE(returned.empty());
  EXPECT_TRUE(pool->ListAvailable().empty());
  EXPECT_EQ(stranger->Parent(), nullptr);
}

TEST_F(ObjectPoolTest, DestroyListAvailableKeepsWhatIsHandedOut) {
  SceneObject* out = pool->GetObjInPool();
  // These two copies go straight to waiting, so the spawner holds three children until the waiting
  // ones are destroyed.
  pool->InitantiateObj();
  pool->InitantiateObj();
  pool->DestroyListAvailable();
  // A frame passes before the children are counted, so destruction put off until the frame's end
  // is included.
  Step();
  EXPECT_TRUE(pool->ListAvailable().empty());
  EXPECT_EQ(spawner->ChildCount(), 1);
  EXPECT_EQ(spawner->Child(0), out);
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileWaitingIsNotHandedOut) {
  SceneObject* first = pool->GetObjInPool();
  pool->RemoveObj(first);
  // The pool still lists this copy when it is destroyed from outside, so the next request has to
  // pass over the dead entry and supply a live object.
  engine::World::Destroy(first);
  Step();
  SceneObject* next = pool->GetObjInPool();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->name, "Star");
}

}  // namespace
}  // namespace JVT::Common
