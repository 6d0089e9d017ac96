/*
 * Checks the life of single tweens in a TweenManager: creation, delay, start, updates, loops,
 * completion and kill. Tests create tweens through the manager, configure them by chained calls on
 * the Tween handle, step time with a TestClock or a direct Update, and read the driven variables
 * and callback logs. Further tests cover stale handles, callbacks that change the manager during
 * an update, targets that die and real against game time. The global operator new is replaced, so
 * that one test can count allocations during steady updates.
 */
#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "tests/platform/tween/tween_test_clock.h"

namespace {
// Counting is switched on just around the frames to be measured, which keeps the test framework's
// own allocations out of the result.
long allocationCount = 0;
bool countAllocations = false;
}  // namespace

// Counts heap allocations so a test can prove a frame allocates nothing. GCC cannot see
// that the replaced new and delete pair up, hence the pragma.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (countAllocations) ++allocationCount;
  // malloc(0) may return null, which would look like a failure here, while operator new must
  // return a valid pointer even for size 0. Hence at least one byte is requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form is replaced as well, so that memory from malloc goes back to free whichever form
// the compiler calls.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace tween {
namespace {

using engine::Color;
using engine::Vec3;

class TweenManagerTest : public ::testing::Test {
 protected:
  // Sets no ease, so these tweens use the default OutQuad unless a test chooses another. The
  // lambdas refer to value, which must live as long as the tween is updated.
  Tween Float(float& value, float end, double duration) {
    return manager.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }

  TweenManager manager;
  TestClock clock{manager};
};

TEST_F(TweenManagerTest, CompletesOnTheFrameItsTimeIsReached) {
  struct Case {
    double delay;
    double duration;
    int completeFrame;
  };
  const Case cases[] = {{0, 0.5, 30},  {0, 1.0, 60},    {0, 0.1, 6},
                        {0, 2.0, 120}, {0.25, 0.5, 45}, {1.0, 0.2, 72}};
  // Float frame times sum to a hair over each step, double ones to a hair under.
  for (double frameTime : {double{TestClock::kFrame}, 1.0 / 60.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.duration << " s at frames of " << frameTime);
      float value = 0;
      int completedAt = -1;
      // A new clock per case counts frames from the start of that case, while the manager is
      // shared.
      TestClock local(manager, frameTime);
      Float(value, 1.0f, c.duration).SetDelay(c.delay).OnComplete([&] { completedAt = local.frame; });
      local.Frames(c.completeFrame - 1);
      // One frame early nothing may have completed; one frame later it must have. With a delay of
      // 0.25 and a duration of 0.5 that is 0.75 s, or frame 45. Both frame times have to land on
      // the same frame despite their rounding.
      EXPECT_EQ(completedAt, -1);
      EXPECT_LT(value, 1.0f);
      local.Frames(1);
      EXPECT_EQ(completedAt, c.completeFrame);
      EXPECT_EQ(value, 1.0f);
    }
  }
}

TEST_F(TweenManagerTest, ReadsTheStartValueWhenItStartsAndDefaultsToOutQuad) {
  float value = 0;
  Float(value, 10.0f, 0.5).SetDelay(0.5);
  value = 2.0f;  // changed during the delay: the tween starts from here
  clock.Frames(30);
  EXPECT_NEAR(value, 2.0f, 1e-5f);
  clock.Frames(15);
  // 15 frames are half of the duration, and OutQuad at 0.5 is 0.75, so the value is 2 + 8 * 0.75 =
  // 8.
  EXPECT_NEAR(value, 2.0f + 8.0f * Evaluate(Ease::OutQuad, 0.5f), 1e-4f);
}

TEST_F(TweenManagerTest, ZeroDurationCompletesAtTheFirstUpdate) {
  float value = 0;
  bool completed = false;
  Float(value, 3.0f, 0.0).OnComplete([&] { completed = true; });
  // Creating the tween neither sets the value nor calls back, even with no time to wait; both
  // happen in the first update.
  EXPECT_FALSE(completed);
  EXPECT_EQ(value, 0.0f);
  clock.Frames(1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenManagerTest, TweensColoursAndVectors) {
  Color color{1, 1, 1, 1};
  Vec3 position{};
  manager.To([&] { return color; }, [&](Color c) { color = c; }, Color{0, 0, 0, 0}, 0.5)
      .SetEase(Ease::Linear);
  manager.To([&] { return position; }, [&](Vec3 p) { position = p; }, Vec3{3, 4, 5}, 0.5)
      .SetEase(Ease::Linear);
  clock.Frames(15);
  EXPECT_NEAR(color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(position.y, 2.0f, 1e-4f);
  clock.Frames(15);
  EXPECT_EQ(color, (Color{0, 0, 0, 0}));
  EXPECT_EQ(position, (Vec3{3, 4, 5}));
}

TEST_F(TweenManagerTest, PropertiesTooBigForTheSlotWorkTheSame) {
  // Captures far larger than a slot's room, so the property is made on the heap.
  struct Big {
    Color* color;
    std::array<float, 32> padding;
  };
  Color color{0, 0, 0, 1};
  // Holds a pointer to the colour, so the copies captured by the lambdas still read and write the
  // same variable.
  Big big{&color, {}};
  auto get = [big] { return *big.color; };
  auto set = [big](Color c) { *big.color = c; };
  manager.To(get, set, Color{1, 1, 1, 1}, 0.5);
  // Its delay of 10 s outlasts the test, so a property of this size is also killed before its
  // tween has started.
  Tween killed = manager.To(get, set, Color{0, 0, 0, 0}, 5.0).SetDelay(10);
  clock.Frames(30);
  EXPECT_EQ(color, (Color{1, 1, 1, 1}));
  killed.Kill();
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    float atOneAndAQuarterLoops;
    float atEnd;
  };
  // Three 0.6 s loops of 0 -> 1, linear.
  const Case cases[] = {
      {LoopType::Restart, 0.25f, 1.0f},
      {LoopType::Yoyo, 0.75f, 1.0f},
      {LoopType::Incremental, 1.25f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float value = 0;
    int steps = 0, completes = 0;
    Float(value, 1.0f, 0.6)
        .SetEase(Ease::Linear)
        .SetLoops(3, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    clock.Frames(36);
    EXPECT_EQ(steps, 1);
    clock.Frames(9);
    // A loop takes 36 frames, so frame 45 is a quarter into the second one: Restart gives 0.25,
    // Yoyo 1 - 0.25 = 0.75 and Incremental 1 + 0.25 = 1.25.
    EXPECT_NEAR(value, c.atOneAndAQuarterLoops, 1e-4f);
    clock.Frames(62);
    // 36 + 9 + 62 = 107 frames, one short of the end at 108, so the third loop must not count yet.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 0);
    clock.Frames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, c.atEnd);
  }
}

TEST_F(TweenManagerTest, YoyoWithEvenLoopsEndsAtTheStart) {
  float value = 0;
  Float(value, 1.0f, 0.5).SetLoops(2, LoopType::Yoyo);
  clock.Frames(60);
  // The second loop runs back from 1, so after 30 + 30 frames the value is exactly where it began.
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, EndlessLoopsNeverCompleteAndLongFramesCountEveryLoop) {
  float value = 0;
  int steps = 0;
  bool completed = false;
  Tween tween = Float(value, 1.0f, 0.1).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    completed = true;
  });
  manager.Update(1.05, 1.05);
  // 1.05 s holds ten whole loops of 0.1 s, and each is reported although they all fall in one
  // update. The remaining half loop keeps later counts away from a loop boundary, where rounding
  // could shift them by one.
  EXPECT_EQ(steps, 10);
  clock.Frames(600);
  // 600 frames are 10 s, which adds 100 loops to the first 10.
  EXPECT_EQ(steps, 110);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(std::isinf(tween.Duration()));
}

TEST_F(TweenManagerTest, KillStopsWhereItStandsAndKillWithCompleteJumpsToTheEnd) {
  float stopped = 0, completedValue = 0;
  std::vector<std::string> calls;
  Tween a = Float(stopped, 1.0f, 1.0).OnComplete([&] { calls.push_back("a complete"); }).OnKill([&] {
    calls.push_back("a kill");
  });
  Tween b = Float(completedValue, 1.0f, 1.0).OnComplete([&] { calls.push_back("b complete"); }).OnKill([&] {
    calls.push_back("b kill");
  });
  clock.Frames(30);
  // Taken just before the kill, so the later comparison shows that the value was neither moved on
  // nor reset.
  const float midway = stopped;
  a.Kill();
  b.Kill(true);
  clock.Frames(60);
  EXPECT_EQ(stopped, midway);
  EXPECT_EQ(completedValue, 1.0f);
  // A plain kill skips OnComplete; a kill with complete calls it first and OnKill after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
  EXPECT_FALSE(a.IsActive());
  a.Kill(true);  // a second kill of an ended tween does nothing
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenManagerTest, CompleteEndsAnEndlessLoopAfterTheCurrentLoop) {
  float value = 0;
  bool completed = false;
  Tween tween =
      Float(value, 1.0f, 0.5).SetLoops(-1, LoopType::Incremental).OnComplete([&] { completed = true; });
  clock.Frames(40);
  tween.Complete();
  EXPECT_TRUE(completed);
  // Frame 40 lies in the second loop of 30 frames. Finishing that loop in Incremental mode ends at
  // 1 + 1 = 2; an endless tween has no last loop to jump to.
  EXPECT_EQ(value, 2.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenManagerTest, KillAllByTarget) {
  float a = 0, b = 0, c = 0;
  int completes = 0;
  Float(a, 1.0f, 1.0).SetTarget(7).OnComplete([&] { ++completes; });
  Float(b, 1.0f, 1.0).SetTarget(7).OnComplete([&] { ++completes; });
  Tween other = Float(c, 1.0f, 1.0).SetTarget(8);
  clock.Frames(10);
  // Returns how many tweens it ended; the tween with target 8 is left alone.
  EXPECT_EQ(manager.KillAll(7, true), 2);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_TRUE(other.IsActive());
  // The tweens of target 7 have already ended, so nothing is counted again. Without an id, the
  // next call ends the one that is left.
  EXPECT_EQ(manager.KillAll(uint64_t{7}), 0);
  EXPECT_EQ(manager.KillAll(), 1);
  EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenManagerTest, DeadTargetStopsQuietly) {
  std::set<uint64_t> alive{1, 2};
  // Stands in for a lookup of living objects: a target is dead as soon as its id leaves the set.
  manager.SetTargetCheck([&](uint64_t id) { return alive.count(id) > 0; });
  float value = 0;
  int callbacks = 0, sets = 0;
  Tween tween = manager
                    .To([&] { return value; },
                        [&](float v) {
                          value = v;
                          ++sets;
                        },
                        1.0f, 1.0)
                    .SetTarget(1)
                    .OnUpdate([&] { ++callbacks; })
                    .OnComplete([&] { ++callbacks; })
                    .OnKill([&] { ++callbacks; });
  float other = 0;
  // Paused tweens do not advance, yet they too have to end when their target dies.
  Tween paused = Float(other, 1.0f, 1.0).SetTarget(1).OnKill([&] { ++callbacks; }).Pause();
  clock.Frames(10);
  const int setsBefore = sets;
  // OnUpdate has been counting during the first ten frames, so the counter restarts before the
  // target dies.
  callbacks = 0;
  alive.erase(1);
  clock.Frames(1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(paused.IsActive());
  // The value is not set once more after the target's death, as the setter might reach into an
  // object that is gone.
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenManagerTest, StaleHandleAfterSlotReuseTouchesNothing) {
  float first = 0, second = 0;
  Tween stale = Float(first, 1.0f, 1.0);
  stale.Kill();
  // Created right after the kill, so it can take over the storage of the first tween. The old
  // handle must still not be taken for the new one.
  Tween fresh = Float(second, 1.0f, 1.0);
  EXPECT_FALSE(stale.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(stale == fresh);
  // None of these calls may reach the fresh tween. The checks below would notice: a delay, a pause
  // or a linear ease would each change its value after 30 frames.
  stale.SetEase(Ease::Linear).SetDelay(5).Pause();
  stale.Kill();
  stale.Complete();
  EXPECT_EQ(stale.Elapsed(), 0.0);
  clock.Frames(30);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_NEAR(second, Evaluate(Ease::OutQuad, 0.5f), 1e-4f);

  // A default handle refers to no tween; calls on it can still be chained and do nothing.
  Tween empty;
  empty.SetLoops(3).OnComplete([] {}).Kill(true);
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(TweenManagerTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
  float a = 0, b = 0, c = 0, d = 0;
  Tween later;
  Tween created;
  Tween self;
  // The handles are declared first so that the lambda can refer to them; by the time it runs in an
  // update they have been assigned. It ends the tween being updated, ends one whose turn has not
  // come, and adds a new one, all while the manager is going through its tweens.
  self = Float(a, 1.0f, 1.0).OnUpdate([&] {
    self.Kill();
    later.Kill();
    created = Float(d, 1.0f, 1.0);
  });
  later = Float(c, 1.0f, 1.0);
  Float(b, 1.0f, 1.0);
  clock.Frames(1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_TRUE(created.IsActive());
  // Killed before its turn in the same update, so it never moved.
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(d, 0.0f);  // created during the update: first moves on the next one
  EXPECT_GT(b, 0.0f);
  clock.Frames(1);
  EXPECT_GT(d, 0.0f);
  // The untouched tween on b and the created one remain.
  EXPECT_EQ(manager.ActiveCount(), 2u);
}

TEST_F(TweenManagerTest, CompleteCallbackMayStartTheNextTween) {
  float value = 0;
  int chained = 0;
  // Refers to itself, so it has to outlive the tweens that call it. Completions 1 and 2 each start
  // a tween towards value + 1, and the third stops the chain at 3.
  std::function<void()> again = [&] {
    if (++chained < 3) Float(value, value + 1.0f, 0.1).OnComplete(again);
  };
  Float(value, 1.0f, 0.1).OnComplete(again);
  // Each link takes 6 frames. A tween started by a callback first moves in the next update, so
  // three links take exactly 18.
  clock.Frames(6 * 3);
  EXPECT_EQ(chained, 3);
  EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenManagerTest, RealTimeRunsWhileGameTimeIsFrozen) {
  float game = 0, real = 0;
  Float(game, 1.0f, 0.5);
  Float(real, 1.0f, 0.5).SetUpdate(true);
  // The second argument scales game time; at 0 game time stands still while real time goes on.
  clock.Frames(30, 0.0f);
  EXPECT_EQ(game, 0.0f);
  EXPECT_EQ(real, 1.0f);
  clock.Frames(30, 1.0f);
  // Needs the full 30 frames now, so nothing was counted during the freeze.
  EXPECT_EQ(game, 1.0f);
}

TEST_F(TweenManagerTest, PausedTweenWaitsAndElapsedCounts) {
  float value = 0;
  Tween tween = Float(value, 1.0f, 0.5).SetDelay(0.5).SetLoops(2);
  clock.Frames(45);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  clock.Frames(100);
  // Frame 45 is 0.75 s, less the 0.5 s of delay. The 100 paused frames add nothing.
  EXPECT_NEAR(tween.Elapsed(), 0.25, 1e-6);
  tween.Play();
  clock.Frames(30);
  // 30 more frames bring the total to 0.75 s over both loops; passing false asks for the time in
  // the current loop, 0.75 - 0.5 = 0.25. Duration makes the same distinction, and neither includes
  // the delay.
  EXPECT_NEAR(tween.Elapsed(), 0.75, 1e-6);
  EXPECT_NEAR(tween.Elapsed(false), 0.25, 1e-6);
  EXPECT_EQ(tween.Duration(), 1.0);
  EXPECT_EQ(tween.Duration(false), 0.5);
}

TEST_F(TweenManagerTest, CustomCurve) {
  float value = 0;
  Float(value, 1.0f, 1.0).SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
  // Checks frames 29 and 31 and leaves out frame 30, where the curve jumps and rounding would
  // decide the result.
  clock.Frames(29);
  EXPECT_EQ(value, 0.0f);
  clock.Frames(2);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenManagerTest, PoolsGrowBeyondTheReserve) {
  TweenManager small(TweenManager::Capacity{4, 1});
  // Sized once and never grown, as each tween refers to its element and a reallocation would leave
  // those references dangling.
  std::vector<float> values(1000, 0.0f);
  for (float& v : values) small.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.1);
  EXPECT_EQ(small.ActiveCount(), 1000u);
  for (int i = 0; i < 6; ++i) small.Update(TestClock::kFrame, TestClock::kFrame);
  EXPECT_EQ(small.ActiveCount(), 0u);
  for (float v : values) ASSERT_EQ(v, 1.0f);
}

TEST_F(TweenManagerTest, SteadyUpdateAllocatesNothing) {
  std::set<uint64_t> alive{1};
  manager.SetTargetCheck([&](uint64_t id) { return alive.count(id) > 0; });
  std::vector<float> values(200, 0.0f);
  int updates = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    float& v = values[i];
    // Durations from 0.50 to 0.56 s spread the loop ends over different frames, and endless loops
    // keep the number of tweens constant while counting.
    Tween t = Float(v, 1.0f, 0.5 + 0.01 * static_cast<double>(i % 7)).SetLoops(-1, LoopType::Yoyo);
    t.SetUpdate(i % 2 == 0).SetTarget(i % 3 == 0 ? 1 : 0).OnUpdate([&] { ++updates; });
  }
  Vec3 position{};
  Sequence sequence = manager.CreateSequence();
  sequence
      .Append(manager.Jump([&] { return position; }, [&](Vec3 p) { position = p; }, Vec3{1, 0, 0}, 1, 2, 0.3))
      .Append(manager.Shake([&] { return position; }, [&](Vec3 p) { position = p; }, 0.3, 1.0f))
      .AppendCallback([&] { ++updates; })
      .SetLoops(-1);
  // Lets the first tweens start before counting begins. The sequence takes 0.6 s, or 36 frames, so
  // the 120 counted frames still include the first start of the shake and several rewinds.
  clock.Frames(2);
  allocationCount = 0;
  countAllocations = true;
  clock.Frames(120);
  countAllocations = false;
  EXPECT_EQ(allocationCount, 0);
  // Guards against a result of zero allocations that came from nothing having run.
  EXPECT_GT(updates, 0);
}

TEST(TweenManagerInstance, IsTheInstalledManagerAndThereIsNoneUntilOneIs) {
  // The death check runs in a child process, so the test goes on after it. It relies on no manager
  // having been left installed.
  EXPECT_DEATH(TweenManager::Instance(), "needs an installed manager");
  TweenManager manager;
  TweenManager::SetInstance(&manager);
  EXPECT_EQ(&TweenManager::Instance(), &manager);
  // The installed pointer refers to a local, so it is cleared before that manager is destroyed.
  TweenManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace tween
