/*
 * Checks how a component takes callbacks from other threads and runs them on the main loop.
 * SafeCallback puts work in a queue that is drained once per frame, while DelayCallback waits in
 * real seconds first, or uses the queue when the delay is zero. The tests queue work, step the
 * world and look at what ran, in which order and in which frame. Destroying the host must drop
 * both kinds of pending work.
 */
#include "game/ads/safe_call_back.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace JVT::Ads {
namespace {

// The using-declaration makes SafeCallback public here, so that tests and other threads can call
// it directly.
class AdsHost : public SafeCallBack {
 public:
  using SafeCallBack::SafeCallback;
};

/// Queues a callback on the host after its drain has run this frame, then destroys it.
class LateDestroyer : public engine::Component {
 public:
  AdsHost* host = nullptr;
  std::function<void()> callback;
  void OnLateUpdate() override {
    if (!host) return;
    host->SafeCallback(callback);
    engine::World::Destroy(host);
    host = nullptr;
  }
};

class SafeCallBackTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    host = engine::World::CreateObject("Ads")->AddComponent<AdsHost>();
  }

  AdsHost* host = nullptr;
};

TEST_F(SafeCallBackTest, CallbacksFromAnotherThreadRunOnTheNextFrameInOrder) {
  std::vector<int> ran;
  std::thread sdk([&] {
    for (int i = 0; i < 500; ++i) host->SafeCallback([&ran, i] { ran.push_back(i); });
    // A null callback is accepted and adds nothing: the count below stays at 500.
    host->SafeCallback(nullptr);
  });
  // Joining first means the worker has finished queuing, so the empty list shows that nothing ran
  // on its thread.
  sdk.join();
  EXPECT_TRUE(ran.empty());
  Step();
  ASSERT_EQ(ran.size(), 500u);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(ran[i], i);
}

TEST_F(SafeCallBackTest, ACallbackQueuedByACallbackRunsInTheSameFrame) {
  std::vector<int64_t> frames;
  host->SafeCallback([&] {
    frames.push_back(engine::Time::FrameCount());
    host->SafeCallback([&] { frames.push_back(engine::Time::FrameCount()); });
  });
  Step();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(SafeCallBackTest, ZeroDelayGoesThroughTheQueue) {
  int calls = 0;
  host->DelayCallback(0, [&] { ++calls; });
  host->DelayCallback(0, nullptr);
  host->DelayCallback(1, nullptr);
  EXPECT_EQ(calls, 0) << "never inside the call";
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::World::RunningRoutineCount(), 0u) << "a null callback starts no routine";
}

TEST_F(SafeCallBackTest, DelayCountsRealSecondsAtTimeScaleZero) {
  engine::Time::SetTimeScale(0);
  bool called = false;
  host->DelayCallback(2, [&] { called = true; });
  // The wait stops just short of the 2 s, and the single frame after it crosses the line.
  StepSeconds(1.99);
  EXPECT_FALSE(called);
  Step();
  EXPECT_TRUE(called);
}

TEST_F(SafeCallBackTest, NothingRunsOnceTheComponentIsDestroyed) {
  int calls = 0;
  // This delay would be due halfway through the one-second step, but the host is gone long before
  // that.
  host->DelayCallback(0.5f, [&] { ++calls; });
  auto* destroyer = engine::World::CreateObject("Destroyer")->AddComponent<LateDestroyer>();
  destroyer->host = host;
  destroyer->callback = [&] { ++calls; };
  StepSeconds(1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace JVT::Ads
