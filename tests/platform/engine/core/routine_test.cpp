/*
 * Checks when routines started on a component run, wait and end. The fixture makes one host
 * object; tests start coroutines on it, move time on with Step and read the recorded frame numbers
 * or counters. A routine runs at once up to its first wait, so the counts include work done before
 * StartRoutine returns.
 */
#include "platform/engine/core/routine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

struct Host : Component {};

class RoutineTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    object = World::CreateObject("host");
    host = object->AddComponent<Host>();
  }
  SceneObject* object = nullptr;
  Host* host = nullptr;
};

// Notes the frame at the start and again after the wait. The wait comes as a function so that it
// is made inside the running routine, and frames must outlive the routine because it is held by
// reference.
Routine Record(std::vector<int64_t>& frames, WaitAwaitable (*wait)()) {
  frames.push_back(Time::FrameCount());
  co_await wait();
  frames.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  std::vector<int64_t> frames;
  host->StartRoutine(Record(frames, [] { return Wait::NextFrame(); }));
  EXPECT_EQ(frames, (std::vector<int64_t>{0}));
  Step();
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(World::RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitsResumeOnTheExpectedFrame) {
  struct Case {
    const char* name;
    WaitAwaitable (*wait)();
    // Counted from a start in frame 1: half a second is 30 frames, so 31, and a real second is 60,
    // so 61.
    int64_t resumeFrame;
  };
  const Case cases[] = {
      {"next frame", [] { return Wait::NextFrame(); }, 2},
      {"three frames", [] { return Wait::Frames(3); }, 4},
      {"half a second", [] { return Wait::Seconds(0.5); }, 31},
      {"one real second", [] { return Wait::RealSeconds(1.0); }, 61},
      {"zero seconds waits a frame", [] { return Wait::Seconds(0); }, 2},
  };
  for (const Case& c : cases) {
    RestartEngine();
    // The restart calls for a new host, so the fixture's setup is run again by hand.
    SetUp();
    Step();  // start from frame 1, inside a frame's time
    std::vector<int64_t> frames;
    host->StartRoutine(Record(frames, c.wait));
    // The limit of 70 lies past the longest wait of 60 steps, so a routine that never resumes
    // fails the check below and does not hang.
    for (int i = 0; i < 70 && frames.size() < 2; ++i) Step();
    ASSERT_EQ(frames.size(), 2u) << c.name;
    EXPECT_EQ(frames[1], c.resumeFrame) << c.name;
  }
}

TEST_F(RoutineTest, GameSecondsFreezeAtTimeScaleZeroRealSecondsDoNot) {
  bool game = false, real = false;
  // The flag is a parameter and not a capture: the closure is a temporary that ends with this
  // statement, while parameters live on in the coroutine's frame.
  host->StartRoutine([](bool& done) -> Routine {
    co_await Wait::Seconds(1);
    done = true;
  }(game));
  host->StartRoutine([](bool& done) -> Routine {
    co_await Wait::RealSeconds(1);
    done = true;
  }(real));
  Time::SetTimeScale(0);
  StepSeconds(2);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
}

TEST_F(RoutineTest, UntilIsPolledOncePerFrame) {
  int polls = 0;
  bool ready = false, done = false;
  host->StartRoutine([](int& p, bool& r, bool& d) -> Routine {
    co_await Wait::Until([&] {
      ++p;
      return r;
    });
    d = true;
  }(polls, ready, done));
  Step(3);
  // The condition is first tried in the step after the start; a poll at the start would make this
  // 4.
  EXPECT_EQ(polls, 3);
  ready = true;
  Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(polls, 4);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
  std::vector<int64_t> frames;
  Step();
  host->StartRoutine(Record(frames, [] { return Wait::EndOfFrame(); }));
  EXPECT_EQ(frames.size(), 1u);
  Step();
  // The routine starts between steps, after frame 1 has ended, so the next end of frame belongs to
  // frame 2.
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  std::vector<int> order;
  auto child = [](std::vector<int>& o) -> Routine {
    o.push_back(2);
    co_await Wait::Frames(2);
    o.push_back(3);
  };
  host->StartRoutine([](std::vector<int>& o, auto makeChild) -> Routine {
    o.push_back(1);
    co_await makeChild(o);
    o.push_back(4);
  }(order, child));
  // The child also runs at once up to its first wait, so 2 is there before any step.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Step(2);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, StopsByHandleAndNeverResumesAfter) {
  int ticks = 0;
  RoutineHandle handle = host->StartRoutine([](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await Wait::NextFrame();
    }
  }(ticks));
  Step(2);
  host->StopRoutine(handle);
  Step(3);
  // One tick at the start and one in each of the two steps.
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  int ticks = 0;
  RoutineHandle handle;
  // The handle is taken by reference because it is assigned only when StartRoutine returns, after
  // the first tick has already run.
  handle = host->StartRoutine([](int& t, RoutineHandle& h, Host* owner) -> Routine {
    for (;;) {
      if (++t == 2) owner->StopRoutine(h);
      co_await Wait::NextFrame();
    }
  }(ticks, handle, host));
  Step(5);
  EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostEndsItsRoutines) {
  for (bool destroy : {false, true}) {
    RestartEngine();
    SetUp();
    int ticks = 0;
    host->StartRoutine([](int& t) -> Routine {
      for (;;) {
        ++t;
        co_await Wait::NextFrame();
      }
    }(ticks));
    Step();
    if (destroy) {
      World::Destroy(object);
    } else {
      object->SetActive(false);
    }
    Step(3);
    // Switching the object on again must not revive the routine, so the count stays at 2.
    if (!destroy) object->SetActive(true);
    Step(2);
    // A destroy takes effect at the end of the frame, so the routine runs once more in it.
    EXPECT_EQ(ticks, destroy ? 3 : 2) << (destroy ? "destroyed" : "deactivated");
    EXPECT_EQ(World::RunningRoutineCount(), 0u);
  }
}

}  // namespace
}  // namespace engine
