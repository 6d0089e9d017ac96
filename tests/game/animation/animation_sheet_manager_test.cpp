/*
 * Checks the sprite-sheet player: which frame it shows when, how loops run, and how an animation
 * ends or is stopped. A play call shows the first frame at once and leaves a routine on the host
 * component to show the others. OnRun is told the index of each frame shown, and OnComplete comes
 * one tick after the last one. The tests record both callbacks while stepping simulated time, then
 * compare order, timing and the sprite left on the target.
 */
#include "game/animation/animation_sheet_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/image.h"
#include "tests/support/world_fixture.h"

namespace {

using AnimationSheet::AnimationSheetManager;
using AnimationSheet::LoopType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class AnimationSheetManagerTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::SceneObject* object = engine::World::CreateUIObject("Pimbo");
    host = object->AddComponent<engine::Component>();
    image = object->AddComponent<engine::Image>();
    // The vector gets its full size before addresses are taken. Growing it later could move the
    // sprites and leave the pointers in the sheet dangling.
    frames.resize(9);
    for (engine::Sprite& frame : frames) sheet.push_back(&frame);
  }

  std::vector<engine::Sprite*> Sheet(size_t length) const { return {sheet.begin(), sheet.begin() + length}; }
  // Sprites lie side by side in the vector, so the pointer difference is the index of the frame on
  // the image. It has meaning only once the image shows one of them.
  int FrameShown() const { return static_cast<int>(image->sprite - frames.data()); }
  static int FrameNow() { return static_cast<int>(std::lround(engine::Time::TimeSinceStart() * 60)); }
  // The first 60 Hz frame at or after `seconds`.
  static int FirstFrameAtOrAfter(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-6)); }

  engine::Component* host = nullptr;
  engine::Image* image = nullptr;
  std::vector<engine::Sprite> frames;
  std::vector<engine::Sprite*> sheet;
  std::vector<int> shown;
  int completions = 0;
  AnimationSheetManager::OnRun record = [this](int frame) { shown.push_back(frame); };
  AnimationSheetManager::OnComplete complete = [this] { ++completions; };
};

TEST_F(AnimationSheetManagerTest, OnePassShowsEachFrameOnScheduleThenCompletesKeepingTheLast) {
  std::vector<int> shownAt;
  int completedAt = -1;
  AnimationSheetManager::PlayAnimationFPS(
      image, Sheet(9), 13, host, [&](int frame) { shown.push_back(frame), shownAt.push_back(FrameNow()); },
      [&] { completedAt = FrameNow(); }, false, 1);
  StepSeconds(2);

  EXPECT_THAT(shown, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
  // At 13 frames a second, frame 1 is due at 0.077 s and appears on world frame 5, and frame 8 is
  // due at 0.615 s and appears on 37. Rounding each wait up on its own would drift to 40, so due
  // times must be kept from the schedule and not from the last frame shown.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(shownAt[k], FirstFrameAtOrAfter(k / 13.0)) << "frame " << k;
  EXPECT_EQ(completedAt, FirstFrameAtOrAfter(9 / 13.0)) << "the tenth tick completes";
  EXPECT_EQ(FrameShown(), 8);
  EXPECT_EQ(engine::World::RunningRoutineCount(), 0u);
}

struct Pattern {
  const char* name;
  LoopType loopType;
  size_t length;
  // Counts single passes through the sheet; in a yoyo the way back is a pass of its own.
  int loop;
  std::vector<int> frames;
};

class AnimationPatternTest : public AnimationSheetManagerTest,
                             public ::testing::WithParamInterface<Pattern> {};

TEST_P(AnimationPatternTest, ShowsTheFramesThenCompletesOnTheNextTick) {
  const Pattern& pattern = GetParam();
  AnimationSheetManager::PlayAnimationFPS(image, Sheet(pattern.length), 10, host, record, complete, false,
                                          pattern.loop, pattern.loopType);
  // The first frame needs no wait, so six frames take five intervals, 0.5 s at 10 frames a second.
  StepSeconds(0.1 * static_cast<double>(pattern.frames.size() - 1));
  EXPECT_THAT(shown, ElementsAreArray(pattern.frames));
  EXPECT_EQ(completions, 0);

  StepSeconds(0.1);
  EXPECT_EQ(completions, 1);
  StepSeconds(1);
  EXPECT_EQ(shown.size(), pattern.frames.size()) << "nothing is shown after completion";
  EXPECT_EQ(completions, 1);
}

// At a yoyo's turn the end frame is shown twice, as in 0, 1, 2, 2, 1, 0. A one-frame sheet checks
// that turning does not run past either end.
INSTANTIATE_TEST_SUITE_P(
    Loops, AnimationPatternTest,
    ::testing::Values(Pattern{"RestartTwice", LoopType::Restart, 3, 2, {0, 1, 2, 0, 1, 2}},
                      Pattern{"YoyoTwoTurns", LoopType::Yoyo, 3, 2, {0, 1, 2, 2, 1, 0}},
                      Pattern{"YoyoThreeTurns", LoopType::Yoyo, 3, 3, {0, 1, 2, 2, 1, 0, 0, 1, 2}},
                      Pattern{"YoyoOneFrame", LoopType::Yoyo, 1, 2, {0, 0}}),
    [](const ::testing::TestParamInfo<Pattern>& test) { return std::string(test.param.name); });

TEST_F(AnimationSheetManagerTest, EndlessLoopNeverCompletes) {
  AnimationSheetManager::PlayAnimationFPS(image, Sheet(2), 10, host, record, complete, false, -1,
                                          LoopType::Yoyo);
  StepSeconds(10);
  // Ten seconds at 10 frames a second make 100 ticks, and the frame shown at the start makes 101.
  EXPECT_EQ(shown.size(), 101u);
  EXPECT_EQ(completions, 0);
}

TEST_F(AnimationSheetManagerTest, LongFrameDelaysTheNextFramesInsteadOfRacingThroughThem) {
  AnimationSheetManager::PlayAnimationFPS(image, Sheet(9), 10, host, record);
  // One long frame covers ten intervals, but the player moves on by a single sprite and counts the
  // next 0.1 s from there.
  engine::World::Frame(1.0);
  EXPECT_THAT(shown, ElementsAre(0, 1));

  StepSeconds(0.1);
  EXPECT_THAT(shown, ElementsAre(0, 1, 2));
}

TEST_F(AnimationSheetManagerTest, StoppingFromInsideOnRunEndsWithoutCompletion) {
  // The handle is declared before the call so that the callback can capture it by reference. It is
  // read at frame 1, a tick after the start, when it has been assigned.
  engine::RoutineHandle handle;
  handle = AnimationSheetManager::PlayAnimationFPS(
      image, Sheet(3), 10, host,
      [&](int frame) {
        shown.push_back(frame);
        if (frame == 1) AnimationSheetManager::StopAnimation(host, handle);
      },
      complete, false, 1);
  StepSeconds(2);

  EXPECT_THAT(shown, ElementsAre(0, 1));
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(FrameShown(), 1) << "stopping leaves the frame shown";
}

TEST_F(AnimationSheetManagerTest, StopWithoutAHandleDoesNothing) {
  AnimationSheetManager::PlayAnimationFPS(image, Sheet(3), 10, host, record);
  // An empty handle must not be taken to mean every animation on the host; the one playing goes on
  // to its last frame.
  AnimationSheetManager::StopAnimation(host, {});
  StepSeconds(0.2);
  EXPECT_THAT(shown, ElementsAre(0, 1, 2));
}

TEST_F(AnimationSheetManagerTest, RealTimeAnimationRunsWhileTheGameClockIsPaused) {
  std::vector<int> gameClock;
  AnimationSheetManager::PlayAnimationFPS(image, Sheet(3), 10, host, record, {}, true);
  AnimationSheetManager::PlayAnimationFPS(image, Sheet(3), 10, host,
                                          [&](int frame) { gameClock.push_back(frame); });
  // The clock is stopped after both animations have shown frame 0, so only the one started with
  // the real-time flag can move on.
  engine::Time::SetTimeScale(0);
  StepSeconds(0.2);

  EXPECT_THAT(shown, ElementsAre(0, 1, 2));
  EXPECT_THAT(gameClock, ElementsAre(0));
}

TEST_F(AnimationSheetManagerTest, TimedAnimationOnASpriteRendererSpreadsOnePassOverTheTime) {
  engine::SceneObject* vehicle = engine::World::CreateObject("Vehicle");
  auto* renderer = vehicle->AddComponent<engine::SpriteRenderer>();
  std::vector<engine::Sprite*> input = Sheet(4);
  // Four sprites over 1 s last 0.25 s each, so frame 2 is on show at 0.5 s.
  AnimationSheetManager::PlayAnimationTime(renderer, input, 1.0f, host, record);
  input.clear();  // the player keeps its own copy

  StepSeconds(0.5);
  EXPECT_THAT(shown, ElementsAre(0, 1, 2));
  EXPECT_EQ(renderer->sprite, &frames[2]);
}

TEST_F(AnimationSheetManagerTest, AnimationEndsWithItsHostButOutlivesItsTarget) {
  engine::SceneObject* other = engine::World::CreateUIObject("Card");
  // Target and host sit on different objects here, so that the target can be destroyed while the
  // host lives on.
  AnimationSheetManager::PlayAnimationFPS(other->AddComponent<engine::Image>(), Sheet(3), 10, host, record);
  engine::World::Destroy(other);
  StepSeconds(0.2);
  EXPECT_THAT(shown, ElementsAre(0, 1, 2)) << "a destroyed target is skipped, not written";

  host->Owner()->SetActive(false);
  StepSeconds(1);
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(AnimationSheetManagerTest, RefusesAnEmptySheet) {
  // The returned handle tests as false, which lets a caller see that no animation was started.
  EXPECT_FALSE(AnimationSheetManager::PlayAnimationFPS(image, {}, 10, host, record));
  EXPECT_TRUE(shown.empty());
}

}  // namespace
