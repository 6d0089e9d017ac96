/*
 * Checks how a Sequence places tweens, intervals, callbacks and other sequences on one timeline
 * and plays them. The fixture's TweenManager owns the time: tests build a sequence, step the
 * TestClock by frames of about 1/60 s or call Update with one long step, then compare the logged
 * names and values. Callbacks log through Mark, which records both the order and the frame. The
 * remaining tests cover loops, nesting, kills, dead targets and steps that a sequence refuses.
 */
#include "platform/tween/sequence.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/tween/tween_manager.h"
#include "tests/platform/tween/tween_test_clock.h"

namespace tween {
namespace {

class SequenceTest : public ::testing::Test {
 protected:
  // Linear, so expected values are plain fractions of the duration. The lambdas hold a reference
  // to value, which must outlive the tween's updates.
  Tween Float(float& value, float end, double duration) {
    return manager.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }

  /// A tween that logs when it starts and completes.
  Tween Logged(const std::string& name, float& value, double duration) {
    return Float(value, 1.0f, duration)
        .OnStart([this, name] { Mark(name + " start"); })
        .OnComplete([this, name] { Mark(name + " complete"); });
  }

  std::function<void()> Marker(const std::string& name) {
    return [this, name] { Mark(name); };
  }

  // Keeps two logs: names for tests that care about order alone, and frames, such as "a start@30",
  // for those that also check timing.
  void Mark(const std::string& name) {
    names.push_back(name);
    frames.push_back(name + "@" + std::to_string(clock.frame));
  }

  // a 0.5-1.0, b 0.5-0.75, "early" 0.6, "later" 1.25, c 1.25-1.75, d 1.5-2.0.
  Sequence Layout() {
    // The order of calls matters. Join starts b together with a, and the interval and "later"
    // follow a's end at 0.5. Insert times count from the sequence's start at the moment of the
    // call, so the final PrependInterval moves everything by 0.5: "early" goes from 0.1 to 0.6 and
    // d from 1.0 to 1.5.
    Sequence sequence = manager.CreateSequence();
    sequence.Append(Logged("a", a, 0.5))
        .Join(Logged("b", b, 0.25))
        .AppendInterval(0.25)
        .AppendCallback(Marker("later"))
        .Append(Logged("c", c, 0.5))
        .InsertCallback(0.1, Marker("early"))
        .Insert(1.0, Logged("d", d, 0.5))
        .PrependInterval(0.5)
        .OnComplete(Marker("sequence complete"));
    return sequence;
  }

  TweenManager manager;
  // Takes the manager, so it has to be declared after it.
  TestClock clock{manager};
  std::vector<std::string> names;
  std::vector<std::string> frames;
  float a = 0, b = 0, c = 0, d = 0;
};

TEST_F(SequenceTest, StepsStartAndEndOnTheirExactFrames) {
  Sequence sequence = Layout();
  EXPECT_EQ(sequence.Duration(), 2.0);
  clock.Frames(200);
  // Frame numbers are the layout times multiplied by 60: 0.6 s is frame 36 and 1.25 s is frame 75.
  // The 80 frames run past the end show that nothing fires again.
  EXPECT_EQ(frames, (std::vector<std::string>{"a start@30", "b start@30", "early@36", "b complete@45",
                                              "a complete@60", "later@75", "c start@75", "d start@90",
                                              "c complete@105", "d complete@120", "sequence complete@120"}));
  EXPECT_EQ(a + b + c + d, 4.0f);
}

TEST_F(SequenceTest, OneLongFrameFiresEveryStepOnceInOrder) {
  Layout();
  // The first step alone covers the whole 2 s timeline; the second one shows that a finished
  // sequence stays silent.
  manager.Update(5.0, 5.0);
  manager.Update(5.0, 5.0);
  EXPECT_EQ(names, (std::vector<std::string>{"a start", "b start", "early", "b complete", "a complete",
                                             "later", "c start", "d start", "c complete", "d complete",
                                             "sequence complete"}));
  EXPECT_EQ(a + b + c + d, 4.0f);
}

TEST_F(SequenceTest, PlacedTweenRunsOnlyWhenTheSequenceReachesIt) {
  float value = 0;
  Tween step = Float(value, 10.0f, 0.5);
  manager.CreateSequence().Insert(1.0, step);
  clock.Frames(40);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // the step reads its start value when it begins, at 1 s
  clock.Frames(35);
  // Frame 75 is 1.25 s, halfway through the step, so it has covered half of the way from 4 to 10.
  EXPECT_NEAR(value, 4.0f + 6.0f * 0.5f, 1e-4f);
  EXPECT_TRUE(step.IsActive());
}

TEST_F(SequenceTest, StartedOrAlreadyPlacedTweensCannotBePlaced) {
  float value = 0, other = 0;
  Tween running = Float(value, 1.0f, 0.5);
  clock.Frames(1);
  Sequence first = manager.CreateSequence();
  // The tween has already been updated once, so the sequence ignores it and its duration stays 0.
  first.Append(running);
  EXPECT_EQ(first.Duration(), 0.0);

  Tween step = Float(other, 1.0f, 0.5);
  first.Append(step);
  Sequence second = manager.CreateSequence();
  second.Append(step);  // already in first
  second.Append(first);
  // Only first was accepted, which is 0.5 long; had step been placed a second time, the duration
  // would be longer.
  EXPECT_EQ(second.Duration(), 0.5);
  first.Append(second);  // a sequence cannot hold its own parent
  EXPECT_EQ(first.Duration(), 0.5);
  clock.Frames(29);
  // The refused tween still runs on its own: 1 + 29 frames make up its 0.5 s.
  EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  float inner = 0;
  Sequence child = manager.CreateSequence();
  child.Append(Float(inner, 1.0f, 0.5)).AppendCallback(Marker("inner callback"));
  Sequence parent = manager.CreateSequence();
  parent.AppendInterval(0.25)
      .Append(child)
      .AppendCallback(Marker("outer callback"))
      .OnComplete(Marker("done"));
  clock.Frames(30);
  // The child begins at 0.25 s, frame 15, so at frame 30 its 0.5 s tween is half done.
  EXPECT_NEAR(inner, 0.5f, 1e-4f);
  clock.Frames(15);
  // All three fall on 0.75 s, and the inner callback comes before those of the parent.
  EXPECT_EQ(frames, (std::vector<std::string>{"inner callback@45", "outer callback@45", "done@45"}));
  EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, LoopsRewindOrTurnBack) {
  struct Case {
    LoopType type;
    float at40;
    float atEnd;
    size_t callbacks;
  };
  // A pass takes 30 frames, so frame 40 is a third into the second pass: 1/3 after a restart, 1 -
  // 1/3 when turned back. The callback at the end of the pass fires in both Restart passes, but
  // not on the way back in Yoyo.
  const Case cases[] = {{LoopType::Restart, 1.0f / 3.0f, 1.0f, 2}, {LoopType::Yoyo, 2.0f / 3.0f, 0.0f, 1}};
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.type));
    float value = 0;
    int steps = 0;
    // Both cases share the fixture, so the log of the previous one has to go.
    names.clear();
    manager.CreateSequence()
        .Append(Float(value, 1.0f, 0.5))
        .AppendCallback(Marker("end of pass"))
        .SetLoops(2, test.type)
        .OnStepComplete([&] { ++steps; });
    clock.Frames(40);
    EXPECT_NEAR(value, test.at40, 1e-4f);
    clock.Frames(20);
    EXPECT_EQ(value, test.atEnd);
    EXPECT_EQ(names.size(), test.callbacks);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(manager.ActiveCount(), 0u);
  }
}

TEST_F(SequenceTest, RestartRewindsNestedSequences) {
  float value = 0;
  Sequence inner = manager.CreateSequence();
  inner.AppendCallback(Marker("inner start")).Append(Float(value, 1.0f, 0.5));
  manager.CreateSequence().AppendInterval(0.25).Append(inner).SetLoops(3).OnComplete(Marker("done"));
  clock.Frames(50);  // into the second pass, before the inner sequence starts again
  // A pass takes 0.75 s, or 45 frames. At frame 50 the second pass is still in its interval, and
  // the rewind has already put the value back to 0.
  EXPECT_EQ(value, 0.0f);
  clock.Frames(130);
  // The inner sequence starts 15 frames into each pass of 45: 15, 60 and 105. Three passes end at
  // 135.
  EXPECT_EQ(frames,
            (std::vector<std::string>{"inner start@15", "inner start@60", "inner start@105", "done@135"}));
  EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, EaseAppliesToTheWholeSequence) {
  float value = 0;
  manager.CreateSequence().Append(Float(value, 1.0f, 1.0)).SetEase(Ease::InQuad);
  clock.Frames(30);
  // InQuad turns half the time into a quarter of the timeline, and the linear step shows that
  // position as it is.
  EXPECT_NEAR(value, 0.25f, 1e-4f);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsSteps) {
  float value = 0;
  int stepKills = 0;
  Tween step = Float(value, 1.0f, 1.0).OnKill([&] { ++stepKills; });
  Sequence sequence = manager.CreateSequence();
  sequence.Append(step).AppendCallback(Marker("never"));
  clock.Frames(30);
  const float stopped = value;
  sequence.Kill();
  EXPECT_FALSE(step.IsActive());
  // Killing the parent also runs the step's own OnKill, once.
  EXPECT_EQ(stepKills, 1);
  clock.Frames(60);
  EXPECT_EQ(value, stopped);
  EXPECT_TRUE(names.empty());
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestOnce) {
  Sequence sequence = Layout();
  clock.Frames(70);
  // Frame 70 lies just before "later" at 75. Completing has to run the remaining steps in timeline
  // order without repeating those already done, so the log equals that of an undisturbed run.
  sequence.Kill(true);
  EXPECT_EQ(names, (std::vector<std::string>{"a start", "b start", "early", "b complete", "a complete",
                                             "later", "c start", "d start", "c complete", "d complete",
                                             "sequence complete"}));
  EXPECT_EQ(a + b + c + d, 4.0f);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, StepOfADeadTargetStopsAloneAndTheSequenceGoesOn) {
  std::set<uint64_t> alive{5};
  manager.SetTargetCheck([&](uint64_t id) { return alive.count(id) > 0; });
  float doomed = 0, other = 0;
  Tween step = Float(doomed, 1.0f, 1.0).SetTarget(5).OnKill(Marker("doomed killed"));
  manager.CreateSequence().Append(step).Join(Float(other, 1.0f, 1.0)).OnComplete(Marker("done"));
  clock.Frames(30);
  // From the next update on, the target check reports 5 as dead. The step ends without its OnKill,
  // so "doomed killed" must not show up, while the joined tween plays to its end.
  alive.clear();
  const float stopped = doomed;
  clock.Frames(30);
  EXPECT_FALSE(step.IsActive());
  EXPECT_EQ(doomed, stopped);
  EXPECT_EQ(other, 1.0f);
  EXPECT_EQ(names, (std::vector<std::string>{"done"}));
}

TEST_F(SequenceTest, CallbackMayKillItsOwnSequence) {
  Sequence sequence = manager.CreateSequence();
  // The lambda refers to the local handle, which outlives the update. A single 2 s step reaches
  // both callbacks, so the second stays silent just because the first killed the sequence.
  sequence.AppendCallback([&] { sequence.Kill(); }).AppendCallback(Marker("after kill")).AppendInterval(1);
  manager.Update(2.0, 2.0);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_TRUE(names.empty());
}

TEST_F(SequenceTest, EmptySequenceCompletesAtItsFirstUpdate) {
  manager.CreateSequence().OnComplete(Marker("done"));
  // Creation fires nothing, even with no steps to wait for; completion comes with an update.
  EXPECT_TRUE(names.empty());
  clock.Frames(1);
  EXPECT_EQ(frames, (std::vector<std::string>{"done@1"}));
}

}  // namespace
}  // namespace tween
