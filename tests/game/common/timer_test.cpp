/*
 * Tests a countdown that runs on a host component and reports through OnStart, OnTimeChange and
 * OnDone. The fixture turns those callbacks into marks, each a text with the unscaled time, so a
 * test compares one list to check order, values and timing together. StepSeconds drives the
 * frames. Later tests cover pausing, stopping, restarting from inside callbacks, and a host that
 * disappears before the count ends.
 */
#include "game/common/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "tests/game/common/frame_script.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

struct Mark {
  std::string what;
  double time;
  // Frame times add up in floating point, so times within a millionth of a second count as equal.
  bool operator==(const Mark& o) const { return what == o.what && std::abs(time - o.time) < 1e-6; }
};

// gtest finds this by argument-dependent lookup, so it has to stay in Mark's namespace for
// failures to print readable marks.
void PrintTo(const Mark& mark, std::ostream* out) {
  *out << mark.what << "@" << mark.time;
}

class TimerTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Some tests call SetUp again inside a loop, so marks from the previous round have to go.
    marks.clear();
    host = engine::World::CreateObject("Host")->AddComponent<FrameScript>();
    timer = std::make_unique<Timer>(host);
    timer->OnStart = [this] { Note("start"); };
    timer->OnTimeChange = [this](int seconds) { Note(std::to_string(seconds)); };
    timer->OnDone = [this] { Note("done"); };
  }
  void TearDown() override {
    // The timer refers to the host, so it is released before the world that owns the host is torn
    // down.
    timer.reset();
    WorldTest::TearDown();
  }
  // Unscaled time keeps advancing when the time scale is 0, so marks stay comparable in either
  // mode.
  void Note(std::string what) { marks.push_back({std::move(what), engine::Time::UnscaledTime()}); }

  FrameScript* host = nullptr;
  std::unique_ptr<Timer> timer;
  std::vector<Mark> marks;
};

TEST_F(TimerTest, CountsDownOneTickPerSecond) {
  timer->Start(3, false);
  EXPECT_TRUE(timer->IsRunning());
  StepSeconds(4);
  // The starting value is reported at once, so a count of 3 gives four ticks, and done comes at
  // the same moment as 0.
  EXPECT_EQ(marks, (std::vector<Mark>{{"start", 0}, {"3", 0}, {"2", 1}, {"1", 2}, {"0", 3}, {"done", 3}}));
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, PauseWithholdsTheTickDueWhileItHolds) {
  struct Case {
    double pauseFrom, pauseTo;
    std::vector<Mark> expected;
  };
  const Case cases[] = {
      // The tick due at 2 s waits for the lift, then a full second more.
      {1.5, 6.5, {{"3", 0}, {"2", 1}, {"1", 7.5}, {"0", 8.5}, {"done", 8.5}}},
      // Lifted before the wait ends: nothing changes.
      {1.2, 1.6, {{"3", 0}, {"2", 1}, {"1", 2}, {"0", 3}, {"done", 3}}},
  };
  for (const Case& c : cases) {
    // Each case needs a clock starting at 0 and a new host, so the engine restarts and the fixture
    // is set up by hand.
    RestartEngine();
    SetUp();
    // Clearing the callback keeps "start" out of the expected lists, and the timer has to accept
    // an empty one.
    timer->OnStart = nullptr;
    host->step = [&] {
      // The small addition keeps a frame whose summed time falls just short of 1.5 from missing
      // the pause boundary.
      const double now = engine::Time::TimeSinceStart() + 1e-9;
      timer->pauseClock = now >= c.pauseFrom && now < c.pauseTo;
    };
    timer->Start(3, false);
    StepSeconds(10);
    EXPECT_EQ(marks, c.expected) << "paused from " << c.pauseFrom << " to " << c.pauseTo;
    TearDown();
  }
}

TEST_F(TimerTest, OnlyRealTimeRunsAtTimeScaleZero) {
  for (bool realTime : {false, true}) {
    RestartEngine();
    SetUp();
    engine::Time::SetTimeScale(0);
    timer->Start(2, realTime);
    StepSeconds(3);
    EXPECT_EQ(timer->IsRunning(), !realTime) << "real time " << realTime;
    // At scale 0 the scaled count never gets past its first value of 2, while the real-time count
    // reaches 0 within the three seconds.
    EXPECT_EQ(timer->CurrentTime(), realTime ? 0 : 2);
    engine::Time::SetTimeScale(1);
    TearDown();
  }
}

TEST_F(TimerTest, StopRaisesDoneOnlyWhenAskedEvenWhenIdle) {
  timer->Stop(false);
  EXPECT_TRUE(marks.empty());
  timer->Stop(true);
  // Nothing was started, yet Stop(true) still raises done, so a listener can't assume that a start
  // came before it.
  EXPECT_EQ(marks, (std::vector<Mark>{{"done", 0}}));

  marks.clear();
  timer->Start(3, false);
  StepSeconds(1.5);
  timer->Stop(false);
  StepSeconds(5);
  EXPECT_EQ(marks.back(), (Mark{"2", 1}));
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_EQ(timer->CurrentTime(), 0);
}

TEST_F(TimerTest, ZeroOrLessEndsAtOnce) {
  timer->Start(-1, false);
  // The negative value reaches the listener unclamped, and start, tick and done are all raised
  // inside Start, with no frame stepped.
  EXPECT_EQ(marks, (std::vector<Mark>{{"start", 0}, {"-1", 0}, {"done", 0}}));
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, ACountRestartedFromDoneCanStillBeStopped) {
  bool restarted = false;
  timer->OnDone = [&] {
    Note("done");
    // exchange returns the old flag, so only the first done restarts the count. This nested Start
    // runs while the outer one is still on the stack, so the outer call must not overwrite the new
    // count's state when it resumes. Otherwise the Stop at 1.5 s would miss it, and 0 and done
    // would follow at 2 s.
    if (!std::exchange(restarted, true)) timer->Start(2, false);
  };
  timer->Start(0, false);
  StepSeconds(1.5);
  timer->Stop(false);
  StepSeconds(3);
  EXPECT_EQ(marks,
            (std::vector<Mark>{{"start", 0}, {"0", 0}, {"done", 0}, {"start", 0}, {"2", 0}, {"1", 1}}));
}

TEST_F(TimerTest, RestartCountsFromTheNewValueWithoutDone) {
  timer->Start(3, false);
  StepSeconds(1);
  timer->Start(2, false);
  StepSeconds(3);
  // Two "2" marks share time 1: one is the old count's tick, the other the new count's opening
  // value. The old count adds nothing after that.
  EXPECT_EQ(marks,
            (std::vector<Mark>{
                {"start", 0}, {"3", 0}, {"2", 1}, {"start", 1}, {"2", 1}, {"1", 2}, {"0", 3}, {"done", 3}}));
}

TEST_F(TimerTest, StopFromAListenerEndsTheCountWithoutDone) {
  timer->OnTimeChange = [this](int seconds) {
    Note(std::to_string(seconds));
    // Stop is called from inside the tick it reacts to, so the count has to notice this once the
    // listener returns and not go on to 1.
    if (seconds == 2) timer->Stop(false);
  };
  timer->Start(3, false);
  StepSeconds(4);
  EXPECT_EQ(marks, (std::vector<Mark>{{"start", 0}, {"3", 0}, {"2", 1}}));
}

TEST_F(TimerTest, DestroyedHostEndsTheCountSilently) {
  timer->Start(3, false);
  engine::World::Destroy(host->Owner());
  StepSeconds(4);
  EXPECT_EQ(marks, (std::vector<Mark>{{"start", 0}, {"3", 0}}));
  // The count vanished with its host before it could finish, so nothing reset the running flag; it
  // stays true until Stop is called.
  EXPECT_TRUE(timer->IsRunning());
  timer->Stop(false);  // the host is gone: nothing to stop, and no crash
}

/// The usual owner: a screen component that keeps its own timer.
class Countdown : public engine::Component {
 public:
  // The timer is a member, so it is destroyed together with the component it was given as host.
  Timer timer{this};
  int ticks = 0;
  void OnCreate() override {
    timer.OnTimeChange = [this](int) { ++ticks; };
    timer.Start(5, false);
  }
};

TEST_F(TimerTest, ATimerOwnedByItsHostGoesWithIt) {
  auto* destroyed = engine::World::CreateObject("Popup")->AddComponent<Countdown>();
  engine::World::CreateObject("Left open")->AddComponent<Countdown>();  // goes at the world's reset
  StepSeconds(1.5);
  // The two ticks are 5 at the start and 4 after one second.
  EXPECT_EQ(destroyed->ticks, 2);
  // The pointer is not read after this. The test passes if the remaining frames run without the
  // count touching the destroyed timer.
  engine::World::Destroy(destroyed->Owner());
  StepSeconds(5);
}

}  // namespace
}  // namespace JVT::Common
