/*
 * Runs delay routines on a host component and checks in which frame, or at what second, their
 * callbacks fire. The host's step runs during update, so a test can start a routine from inside a
 * chosen frame; other tests start theirs before stepping and watch the clock. A number of calls
 * doesn't tell whether a routine has ended, so several tests also check how many are still
 * running.
 */
#include "game/common/delay_call_master.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "tests/game/common/frame_script.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

class DelayCallMasterTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    host = engine::World::CreateObject("Host")->AddComponent<FrameScript>();
  }
  FrameScript* host = nullptr;
};

TEST_F(DelayCallMasterTest, WaitForFrameCallsInTheFrameAfterItStarted) {
  std::vector<int64_t> calls;
  // Both routines start during frame 5. A wait of 1 calls back in frame 6, while a wait of 0 calls
  // back within frame 5; the latter is stored negated so the two can be told apart, which gives
  // {-5, 6}.
  host->step = [&] {
    if (engine::Time::FrameCount() != 5) return;
    host->StartRoutine(
        DelayCallMaster::WaitForFrame([&] { calls.push_back(engine::Time::FrameCount()); }, 1));
    host->StartRoutine(
        DelayCallMaster::WaitForFrame([&] { calls.push_back(-engine::Time::FrameCount()); }, 0));
  };
  Step(8);
  EXPECT_EQ(calls, (std::vector<int64_t>{-5, 6}));
}

TEST_F(DelayCallMasterTest, WaitForEndOfFrameCallsAfterTheFrameIsDone) {
  std::vector<int64_t> calls;
  bool lateUpdateRan = false;
  // The flag is true only if the late update of frame 3 has already run, so the callback can prove
  // that it comes after it and still within the same frame.
  host->lateStep = [&] { lateUpdateRan = engine::Time::FrameCount() == 3; };
  host->step = [&] {
    if (engine::Time::FrameCount() != 3) return;
    host->StartRoutine(DelayCallMaster::WaitForEndOfFrame([&] {
      EXPECT_TRUE(lateUpdateRan);
      calls.push_back(engine::Time::FrameCount());
    }));
  };
  Step(5);
  EXPECT_EQ(calls, (std::vector<int64_t>{3}));
}

TEST_F(DelayCallMasterTest, CountedRepeatCallsHalfASecondApartThenEndsOneRateLater) {
  std::vector<std::pair<int, double>> calls;
  host->StartRoutine(DelayCallMaster::RepeatCall(
      0.5f, 3,
      [&](int index) {
        calls.push_back({index, engine::Time::TimeSinceStart()});
      },
      false));
  // Calls fall at 0, 0.5 and 1.0 s. The routine also waits after its last call, so at 1.4 s it is
  // still running, and it ends at 1.5 s.
  StepSeconds(1.4);
  ASSERT_EQ(calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].first, i);
    EXPECT_NEAR(calls[i].second, 0.5 * i, 1e-6);
  }
  EXPECT_EQ(engine::World::RunningRoutineCount(), 1u);
  StepSeconds(0.1);
  EXPECT_EQ(engine::World::RunningRoutineCount(), 0u);

  // A count of 0 makes no call, not even the immediate first one, and the routine is over without
  // a step.
  host->StartRoutine(DelayCallMaster::RepeatCall(
      0.5f, 0,
      [&](int) {
        calls.push_back({-1, 0});
      },
      false));
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(engine::World::RunningRoutineCount(), 0u);
}

TEST_F(DelayCallMasterTest, EndlessRepeatsRunUntilStoppedAndSkipANullAction) {
  std::vector<int> indexes;
  int plain = 0;
  engine::RoutineHandle counted = host->StartRoutine(DelayCallMaster::RepeatCall(
      1, [&](int index) { indexes.push_back(index); }, false));
  host->StartRoutine(DelayCallMaster::RepeatCall(
      1, [&] { ++plain; }, true));
  host->StartRoutine(DelayCallMaster::RepeatCall(1, std::function<void()>{}, false));
  // Two seconds at a rate of 1 s give three calls, at 0, 1 and 2 s. The routine with the empty
  // function stays alive as well, hence three running routines.
  StepSeconds(2);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(engine::World::RunningRoutineCount(), 3u);

  // One routine is stopped through its handle; the other two end because their host is destroyed.
  host->StopRoutine(counted);
  engine::World::Destroy(host->Owner());
  StepSeconds(2);
  EXPECT_EQ(indexes.size(), 3u);
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(engine::World::RunningRoutineCount(), 0u);
}

TEST_F(DelayCallMasterTest, OnlyRealTimeWaitsPassAtTimeScaleZero) {
  engine::Time::SetTimeScale(0);
  bool gameTimeDone = false, realTimeDone = false;
  host->StartRoutine(DelayCallMaster::WaitAndDoIE(
      1, [&] { gameTimeDone = true; }, false));
  host->StartRoutine(DelayCallMaster::WaitAndDoIE(
      1, [&] { realTimeDone = true; }, true));
  // Steps still advance real time at scale 0, so the real-time wait is short by a tenth of a
  // second here and done after the next step of 0.1 s.
  StepSeconds(0.9);
  EXPECT_FALSE(realTimeDone);
  StepSeconds(0.1);
  EXPECT_TRUE(realTimeDone);
  StepSeconds(5);
  EXPECT_FALSE(gameTimeDone);
  engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace JVT::Common
