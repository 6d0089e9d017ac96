/*
 * Plays the animations of the small test skeleton through AnimationState and reads the resulting
 * pose, mostly from the rotation of the root bone. Setting an animation starts a track, Update
 * moves its time on, and Apply writes the pose into the skeleton; a bone does not change until
 * Apply is called. The "bend" animation turns the root evenly from 0 to 90 degrees in one second,
 * so a rotation gives the playing time directly: 45 degrees is half a second.
 */
#include "platform/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/skeleton/skeleton.h"
#include "tests/platform/skeleton/skeleton_fixture.h"

namespace skeleton {
namespace {

class AnimationStateTest : public ::testing::Test, protected SkeletonFixture {
 protected:
  // Applies the state first, because Update by itself leaves the bones as they were.
  float RootRotation() {
    state.Apply(skeleton);
    return skeleton.FindBone("root")->rotation;
  }

  // The order matters: the skeleton and the state are both built from `data`, so it must be
  // initialised first.
  SkeletonData data = ReadChain();
  Skeleton skeleton{data};
  AnimationState state{data};
};

TEST_F(AnimationStateTest, ALoopStartsAgainAndAOnceThroughAnimationHoldsItsLastPose) {
  struct Case {
    bool loop;
    float played;
    float rotation;
    bool complete;
  };
  // A loop keeps the remainder: 1.25 s is 0.25 s into the second pass, giving 22.5 degrees, and
  // 3.5 s gives 45. Without a loop the time stops at the end, so 1 s and 7 s both give 90 and
  // count as complete.
  for (Case c :
       {Case{true, 0.25f, 22.5f, false}, Case{true, 1.25f, 22.5f, false}, Case{true, 3.5f, 45, false},
        Case{false, 0.25f, 22.5f, false}, Case{false, 1, 90, true}, Case{false, 7, 90, true}}) {
    // Setting the animation again replaces the entry on track 0 and starts from zero, so the cases
    // do not add up although they share one state.
    TrackEntry* entry = state.SetAnimation(0, "bend", c.loop);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->Duration(), 1);
    state.Update(c.played);
    EXPECT_NEAR(RootRotation(), c.rotation, 1e-3f) << "loop " << c.loop << " after " << c.played << " s";
    EXPECT_EQ(entry->IsComplete(), c.complete) << "loop " << c.loop << " after " << c.played << " s";
  }
}

TEST_F(AnimationStateTest, EachCurveCarriesTheValueItsOwnWay) {
  struct Case {
    const char* curve;
    float at;
    float rotation;
  };
  // Bézier values worked out apart: the middle of the "ease" curve (0.25, 0.1, 0.25, 1) reaches
  // 80.24 % of the way, "ease-in" (0.42, 0, 1, 1) 31.54 % at the middle and 9.35 % at a quarter.
  for (Case c : {Case{R"("linear")", 0.5f, 50}, Case{R"("stepped")", 0.5f, 0}, Case{R"("stepped")", 1, 100},
                 Case{"[0.25, 0.1, 0.25, 1]", 0.5f, 80.24f}, Case{"[0.42, 0, 1, 1]", 0.5f, 31.54f},
                 Case{"[0.42, 0, 1, 1]", 0.25f, 9.35f}, Case{"[0.42, 0, 1, 1]", 1, 100}}) {
    nlohmann::json json = Chain();
    // The curve text goes into the JSON as it is, which is why the named curves carry their own
    // quotes. It belongs to the first key and shapes the way to the second. The angle ends at 100,
    // so a rotation reads as a percentage; "stepped" stays at 0 until the second key is reached.
    json["animations"] = nlohmann::json::parse(R"({"turn": {"bones": {"root": {"rotate": [
        {"time": 0, "angle": 0, "curve": )" + std::string(c.curve) +
                                               R"(}, {"time": 1, "angle": 100}]}}}})");
    SkeletonData curved = Read(json).Value();
    Skeleton posed(curved);
    // Applies the animation directly at a given time, without an AnimationState.
    curved.FindAnimation("turn")->Apply(posed, c.at);
    EXPECT_NEAR(posed.FindBone("root")->rotation, c.rotation, 0.05f) << c.curve << " at " << c.at;
  }
}

TEST_F(AnimationStateTest, TheTimeScaleSpeedsAndHoldsEveryTrack) {
  state.SetAnimation(0, "bend", false);
  // With a scale of 0 the half second that follows counts for nothing. With 2, the later 0.25 s
  // counts as 0.5 s, which gives 45 degrees.
  state.timeScale = 0;
  state.Update(0.5f);
  EXPECT_FLOAT_EQ(RootRotation(), 0);
  state.timeScale = 2;
  state.Update(0.25f);
  EXPECT_NEAR(RootRotation(), 45, 1e-3f);
}

TEST_F(AnimationStateTest, StartingRaisesOnStartAndClearingLeavesThePose) {
  std::vector<std::string> started;
  engine::Subscription heard = state.OnStart.Subscribe([&](TrackEntry& entry) {
    started.push_back(entry.GetAnimation().name + "@" + std::to_string(entry.Track()));
  });
  state.SetAnimation(0, "bend", true);
  state.SetAnimation(1, "swap", false);
  // An unknown name returns null, raises no OnStart and keeps what the track was playing, as the
  // next two checks confirm.
  EXPECT_EQ(state.SetAnimation(0, "nothing", true), nullptr);
  EXPECT_EQ(started, (std::vector<std::string>{"bend@0", "swap@1"}));
  EXPECT_EQ(state.GetCurrent(0)->GetAnimation().name, "bend") << "an unknown name changes nothing";

  state.Update(0.5f);
  EXPECT_NEAR(RootRotation(), 45, 1e-3f);
  state.ClearTrack(0);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_NE(state.GetCurrent(1), nullptr);
  state.ClearTracks();
  EXPECT_EQ(state.GetCurrent(1), nullptr);
  // Time passes with both tracks empty. The bones keep their last values and do not go back to the
  // setup pose.
  state.Update(0.5f);
  EXPECT_NEAR(RootRotation(), 45, 1e-3f) << "nothing playing: the skeleton stays as it was";
}

}  // namespace
}  // namespace skeleton
