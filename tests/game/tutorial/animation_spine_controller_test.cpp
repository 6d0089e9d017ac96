/*
 * Drives AnimationSpineController on the simulated clock and compares its signals with an expected
 * list, so both their order and their exact frame matter. The fixture builds a small skeleton,
 * puts a renderer and the controller on one object and subscribes to the start, event and end
 * signals, which go into a shared log together with the completion callbacks. InitValue is left to
 * the tests, because one of them checks what the controller does before it. The frame numbers
 * follow from 60 frames a second, with a timer already counting the frame it starts in.
 */
#include "game/tutorial/animation_spine_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tutorial/test_anim.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/support/world_fixture.h"

namespace JVT::Animation {
namespace {

using ::testing::ElementsAre;

// A skeleton with a 2 s and a 1 s animation; every signal is written down with its frame,
// counted from the frame in which the test started the first animation.
class AnimationSpineControllerTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // "two" keys the root's angle at 5 from time 0 while "one" keys no bone at all. The setup pose
    // test needs that difference, and the others need the two lengths.
    data = skeleton::SkeletonJson::Read(nlohmann::json::parse(R"({"format": "pimbo-skeleton", "version": 1,
        "bones": [{"name": "root"}],
        "animations": {"two": {"duration": 2, "bones": {"root": {"rotate": [{"time": 0, "angle": 5}]}}},
                       "one": {"duration": 1}}})"),
                                        "", [](const std::string&) { return nullptr; })
               .Value();
    engine::SceneObject* object = engine::World::CreateObject("Hand");
    renderer = object->AddComponent<skeleton::SkeletonRenderer>();
    // The renderer is handed the address of the fixture's own data, so that member has to stay in
    // place for as long as the renderer uses it.
    renderer->SetSkeletonData(&data);
    controller = object->AddComponent<AnimationSpineController>();
    subscriptions.push_back(
        controller->OnStartAnim.Subscribe([this](const std::string& name) { Note("start " + name); }));
    subscriptions.push_back(controller->OnEvent.Subscribe(
        [this](const std::string& name, int index) { Note("event " + name + " " + std::to_string(index)); }));
    subscriptions.push_back(
        controller->OnEndAnim.Subscribe([this](const std::string& name, bool interrupted) {
          Note("end " + name + (interrupted ? " interrupted" : " finished"));
        }));
    Step();  // a frame has passed, so the frame's duration is 1/60 s
    startFrame = engine::Time::FrameCount();
  }

  // Frames are stored relative to startFrame: with a start at frame 1, a signal in frame 31 is
  // logged as "@30".
  void Note(const std::string& what) {
    log.push_back(what + " @" + std::to_string(engine::Time::FrameCount() - startFrame));
  }
  // The name is captured by value because the callback runs many frames after this function has
  // returned.
  std::function<void()> Completion(const std::string& name) {
    return [this, name] { Note("complete " + name); };
  }

  skeleton::SkeletonData data;
  skeleton::SkeletonRenderer* renderer = nullptr;
  AnimationSpineController* controller = nullptr;
  std::vector<engine::Subscription> subscriptions;
  std::vector<std::string> log;
  int64_t startFrame = 0;
};

TEST_F(AnimationSpineControllerTest, ReplacingAnAnimationEndsItAsInterruptedAndNeverCompletesIt) {
  controller->InitValue();
  controller->PlayAnimation({"two", {}}, false, false, Completion("two"));
  // Frame 30 is well inside "two", which left alone would finish at frame 119. The three seconds
  // stepped afterwards run past that point, so a leftover timer of "two" would show up in the log.
  Step(30);
  controller->PlayAnimation({"one", {}}, false, false, Completion("one"));
  StepSeconds(3);
  // A timer counts the frame it starts in: 1 s is reached 59 frames later.
  EXPECT_THAT(log, ElementsAre("start two @0", "end two interrupted @30", "start one @30",
                               "end one finished @89", "complete one @89"));
  EXPECT_EQ(controller->currentAnim, "");
  EXPECT_EQ(controller->AnimationState()->GetCurrent(0), nullptr) << "a finished animation clears the tracks";
}

TEST_F(AnimationSpineControllerTest, PausingForASecondOfATwoSecondAnimationEndsItAtThree) {
  controller->InitValue();
  controller->PlayAnimation({"two", {}}, false, false, Completion("two"));
  StepSeconds(1);
  controller->PauseAnim(true);
  // The runtime's track time is compared as well as the log, since a pause has to hold both the
  // controller's timers and the skeleton's own playback.
  const float played = controller->AnimationState()->GetCurrent(0)->TrackTime();
  StepSeconds(1);
  EXPECT_FLOAT_EQ(controller->AnimationState()->GetCurrent(0)->TrackTime(), played)
      << "the runtime holds too";
  controller->PauseAnim(false);
  StepSeconds(2);
  // Without the pause the end would come at frame 119. The 60 paused frames move it to 179, and
  // the completion follows the end signal in the same frame.
  EXPECT_THAT(log, ElementsAre("start two @0", "end two finished @179", "complete two @179"));
}

TEST_F(AnimationSpineControllerTest, EventsAtOneTimeComeInOneFrameAndALoopNeverEnds) {
  controller->InitValue();
  // The third timer starts in the frame the first two were reached and counts it.
  controller->PlayAnimation({"one", {0.5f, 0.5f, 0.75f}}, true, true, Completion("one"));
  StepSeconds(3);
  // The third event lies 0.25 s after the first two, which is 15 frames. Counting frame 29 as the
  // first of them gives 43. Three seconds cover three rounds of the loop, yet the events come once
  // and no end or completion is logged.
  EXPECT_THAT(log, ElementsAre("start one @0", "event one 0 @29", "event one 1 @29", "event one 2 @43"));
  EXPECT_EQ(controller->currentAnim, "one");
}

TEST_F(AnimationSpineControllerTest, StoppingEndsOnlyWhatPlaysAndSilencesItsTimers) {
  controller->InitValue();
  // Stopping with no animation playing must log nothing, and the same holds for the second of the
  // two stops below.
  controller->StopCurrentAnimation();
  controller->PlayAnimation({"two", {1.5f}}, false, true, Completion("two"));
  Step(10);
  controller->StopCurrentAnimation();
  controller->StopCurrentAnimation();
  // The event at 1.5 s and the end at 2 s would both fall within these three seconds, so a silent
  // log shows that the stop dropped both timers.
  StepSeconds(3);
  EXPECT_THAT(log, ElementsAre("start two @0", "end two interrupted @10"));
  EXPECT_NE(controller->AnimationState()->GetCurrent(0), nullptr) << "stopping leaves the runtime's track";
}

TEST_F(AnimationSpineControllerTest, CallsBeforeInitValueDoNothing) {
  // The controller has a renderer with a usable skeleton here, so the missing InitValue is the one
  // thing that can hold these calls back.
  controller->PlayAnimation({"two", {0.1f}}, false, true, Completion("two"));
  controller->StopCurrentAnimation();
  controller->PauseAnim(true);
  controller->SetSkin("default");
  StepSeconds(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(renderer->GetAnimationState()->GetCurrent(0), nullptr);
  // A time scale still at 1 shows that PauseAnim(true) did not reach the runtime.
  EXPECT_FLOAT_EQ(renderer->GetAnimationState()->timeScale, 1);

  controller->InitValue();
  ASSERT_TRUE(controller->isInit);
  EXPECT_EQ(controller->AnimationState(), renderer->GetAnimationState());
  EXPECT_EQ(controller->host.Get(), controller) << "with no host given the controller hosts its timers";
  // The second call names another host; the timers stay with the host chosen first.
  controller->InitValue(renderer);
  EXPECT_EQ(controller->host.Get(), controller) << "only the first InitValue counts";
}

TEST_F(AnimationSpineControllerTest, EveryStartPutsTheSkeletonBackInItsSetupPose) {
  controller->InitValue();
  skeleton::Bone& root = renderer->GetSkeleton()->Bones()[0];
  controller->PlayAnimation({"two", {}}, true, false);
  Step();
  EXPECT_FLOAT_EQ(root.rotation, 5);
  // Neither animation keys the position, so only a return to the setup pose can undo this change.
  // The checks follow without a step in between: PlayAnimation itself does the reset.
  root.position = {3, 3};
  controller->PlayAnimation({"one", {}}, true, false);
  EXPECT_EQ(root.position, (engine::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(root.rotation, 0) << "\"one\" keys nothing: what \"two\" posed is gone";
}

TEST_F(AnimationSpineControllerTest, TestAnimPlaysItsAnimationLoopingOnItsKey) {
  auto* test = controller->Owner()->AddComponent<TestAnim>();
  test->anim = {"one", {0.1f}};
  // This step is frame 1, in which TestAnim initialises the controller. The key is fed after it
  // and acted on in the next step, hence "start one @2".
  Step();
  EXPECT_TRUE(controller->isInit) << "its first frame initialises the controller";
  engine::Input::FeedKey("space");
  Step();
  StepSeconds(3);
  // The event set at 0.1 s is absent from the log, so TestAnim plays without events, and no end
  // within three seconds means that it loops.
  EXPECT_THAT(log, ElementsAre("start one @2")) << "looping, with no events";
}

}  // namespace
}  // namespace JVT::Animation
