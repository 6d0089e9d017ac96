#include "platform/engine/video/video_playback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/runtime/engine_context.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/platform/engine/video/colour_clip.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary fractions that never land on a frame boundary (k/10), so the expected frame
// is plain arithmetic: the clock starts half a step in and moves in 1/64 s steps.
constexpr double kFirstStep = 1.0 / 128;
constexpr double kStep = 1.0 / 64;

int ExpectedFrame(double time) {
  return std::min(static_cast<int>(std::floor(time * colour_clip::kFrameRate)), 9);
}

class VideoPlaybackTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(playback.Prepare(colour_clip::Path(GetParam())));
    playback.OnEnd = [this] {
      ++endCount;
      endTime = playback.Time();
    };
  }

  // Steps until the clock reaches time or playback stops.
  void PlayUntil(double time) {
    if (playback.Time() == 0.0) playback.Update(kFirstStep);
    while (playback.IsPlaying() && playback.Time() < time) playback.Update(kStep);
  }

  int Shown() const { return colour_clip::FrameIndex(playback.Pixels()); }

  EngineContext engine;  // first, so it outlives the playback
  VideoPlayback playback;
  int endCount = 0;
  double endTime = -1.0;
};

TEST_P(VideoPlaybackTest, PreparedShowsTheFirstFrameAndWaits) {
  EXPECT_TRUE(playback.IsPrepared());
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_EQ(playback.Info().width, colour_clip::kWidth);
  EXPECT_EQ(playback.Info().height, colour_clip::kHeight);
  EXPECT_EQ(Shown(), 0);
  playback.Update(0.5);
  EXPECT_EQ(Shown(), 0) << "nothing moves before Play";
  EXPECT_EQ(playback.Time(), 0.0);
}

TEST_P(VideoPlaybackTest, EachStepShowsTheFrameDueAtTheClock) {
  playback.Play();
  playback.Update(kFirstStep);
  while (playback.IsPlaying()) {
    ASSERT_EQ(Shown(), ExpectedFrame(playback.Time())) << "at " << playback.Time() << " s";
    playback.Update(kStep);
  }
}

TEST_P(VideoPlaybackTest, ALongStepSkipsTheFramesInBetween) {
  playback.Play();
  const auto serial = playback.FrameSerial();
  playback.Update(0.55);
  EXPECT_EQ(Shown(), 5);
  EXPECT_NE(playback.FrameSerial(), serial);
  const auto shownSerial = playback.FrameSerial();
  playback.Update(0.01);
  EXPECT_EQ(playback.FrameSerial(), shownSerial) << "the same frame needs no new upload";
}

TEST_P(VideoPlaybackTest, PauseHoldsTheFrameAndPlayGoesOn) {
  playback.Play();
  PlayUntil(0.35);
  playback.Pause();
  const double pausedAt = playback.Time();
  playback.Update(1.0);
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_EQ(playback.Time(), pausedAt);
  EXPECT_EQ(Shown(), 3);
  playback.Play();
  playback.Update(kStep);
  EXPECT_EQ(playback.Time(), pausedAt + kStep);
}

TEST_P(VideoPlaybackTest, EndIsRaisedOnceWhenTheLastFrameIsOver) {
  playback.Play();
  PlayUntil(2.0);
  playback.Update(1.0);
  EXPECT_EQ(endCount, 1);
  EXPECT_DOUBLE_EQ(endTime, 129.0 / 128) << "the first step at or past 1 s";
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_EQ(Shown(), 9) << "the last frame stays up";
}

TEST_P(VideoPlaybackTest, StopGoesBackToTheStartAndTheClipPlaysAgain) {
  playback.Play();
  PlayUntil(0.45);
  playback.Stop();
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_EQ(playback.Time(), 0.0);
  EXPECT_EQ(Shown(), 0);

  playback.Play();
  PlayUntil(1.5);
  EXPECT_EQ(endCount, 1);

  playback.Play();  // after the end, Play starts over without a Stop
  EXPECT_EQ(Shown(), 0);
  PlayUntil(1.5);
  EXPECT_EQ(endCount, 2);
}

TEST_P(VideoPlaybackTest, EndListenerMayReplayOrDestroyThePlayback) {
  playback.OnEnd = [this] {
    ++endCount;
    playback.Play();
  };
  playback.Play();
  playback.Update(kFirstStep);
  while (endCount == 0) playback.Update(kStep);
  EXPECT_EQ(endCount, 1);
  EXPECT_TRUE(playback.IsPlaying());
  EXPECT_EQ(Shown(), 0);

  auto owned = std::make_unique<VideoPlayback>();
  ASSERT_TRUE(owned->Prepare(colour_clip::Path(GetParam())));
  owned->OnEnd = [&owned] { owned.reset(); };
  owned->Play();
  owned->Update(2.0);
  EXPECT_EQ(owned, nullptr);
}

// Opened on a worker, the clip's clock waits for its first picture however long that takes,
// and a playback closed while still opening waits for the worker and keeps nothing.
TEST_P(VideoPlaybackTest, ABackgroundPreparationStartsAtItsFirstPicture) {
  playback.BeginPrepare(colour_clip::Path(GetParam()));
  playback.Play();
  EXPECT_FALSE(playback.IsPrepared());
  playback.Update(0.5);  // the worker may or may not be done: either way the clock has not run
  EXPECT_EQ(playback.Time(), 0.0);
  ASSERT_TRUE(playback.FinishPrepare());
  EXPECT_FALSE(playback.IsPreparing());
  EXPECT_TRUE(playback.IsPlaying()) << "the Play asked for while opening";
  EXPECT_EQ(Shown(), 0);
  PlayUntil(0.35);
  EXPECT_EQ(Shown(), 3);

  playback.BeginPrepare(colour_clip::Path(GetParam()));
  playback.Unload();
  EXPECT_FALSE(playback.IsPreparing());
  EXPECT_FALSE(playback.IsPrepared());
  EXPECT_FALSE(playback.FinishPrepare());
}

// A still read ahead (an ad's trailer as the ad loads) is up from the first frame while the
// clip opens again, and the clock still starts at the first picture of the open clip.
TEST_P(VideoPlaybackTest, AStillReadAheadShowsWhileTheClipOpens) {
  std::optional<VideoPlayback::Still> still = VideoPlayback::ReadStill(colour_clip::Path(GetParam()));
  ASSERT_TRUE(still);
  EXPECT_EQ(still->info.width, colour_clip::kWidth);
  VideoPlayback ahead;
  ahead.BeginPrepare(colour_clip::Path(GetParam()), std::move(*still));
  ahead.Play();
  EXPECT_EQ(colour_clip::FrameIndex(ahead.Pixels()), 0);
  EXPECT_EQ(ahead.Info().height, colour_clip::kHeight);
  ahead.Update(0.5);
  EXPECT_EQ(ahead.Time(), 0.0);
  ASSERT_TRUE(ahead.FinishPrepare());
  EXPECT_TRUE(ahead.IsPlaying());
  ahead.Update(kFirstStep);
  while (ahead.Time() < 0.25) ahead.Update(kStep);
  EXPECT_EQ(colour_clip::FrameIndex(ahead.Pixels()), ExpectedFrame(ahead.Time()));
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoPlaybackTest, testing::Values("colours.mp4", "colours.webm"));

class BrokenVideoTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(colour_clip::Path("colours.mp4"), std::ios::binary);
    clip.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(clip.size(), 1000u);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    return folder.Write(name, bytes).string();
  }

  TempFolder folder;
  EngineContext engine;
  std::string clip;
};

TEST_F(BrokenVideoTest, UnusableFilesLogAndNeverBecomePrepared) {
  const std::string garbage(4096, '\x5a');
  const std::string paths[] = {
      (folder.path / "missing.mp4").string(),
      Write("garbage.mp4", garbage),
      Write("header_only.mp4", clip.substr(0, 200)),
      Write("empty.mp4", ""),
  };
  for (const std::string& path : paths) {
    LogCapture log;
    VideoPlayback playback;
    int ends = 0;
    playback.OnEnd = [&ends] { ++ends; };
    EXPECT_FALSE(playback.Prepare(path)) << path;
    EXPECT_FALSE(playback.IsPrepared()) << path;
    EXPECT_FALSE(log.Errors().empty()) << path;
    playback.BeginPrepare(path);
    EXPECT_FALSE(playback.FinishPrepare()) << "in the background too: " << path;
    playback.Play();
    playback.Update(2.0);
    EXPECT_FALSE(playback.IsPlaying()) << path;
    EXPECT_TRUE(playback.Pixels().empty()) << path;
    EXPECT_EQ(ends, 0) << path;
    EXPECT_FALSE(VideoPlayback::ReadStill(path)) << path;
  }
}

// The clip read ahead is gone by the time it is opened for playing: the still goes with it.
TEST_F(BrokenVideoTest, AStillWhoseClipFailsToOpenIsTakenDown) {
  const std::string path = Write("gone.mp4", clip);
  std::optional<VideoPlayback::Still> still = VideoPlayback::ReadStill(path);
  ASSERT_TRUE(still);
  fs::remove(path);
  LogCapture log;
  VideoPlayback playback;
  playback.BeginPrepare(path, std::move(*still));
  playback.Play();
  EXPECT_FALSE(playback.FinishPrepare());
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_TRUE(playback.Pixels().empty());
  EXPECT_EQ(playback.Info().duration, 0.0);
}

TEST_F(BrokenVideoTest, AClipCutShortPlaysWhatItHasAndStillEnds) {
  // The first picture is most of the file; this cut keeps it and loses the later ones.
  const std::string path = Write("cut.mp4", clip.substr(0, clip.size() * 85 / 100));
  VideoPlayback playback;
  int ends = 0;
  playback.OnEnd = [&ends] { ++ends; };
  ASSERT_TRUE(playback.Prepare(path));
  EXPECT_EQ(colour_clip::FrameIndex(playback.Pixels()), 0);
  playback.Play();
  for (int step = 0; step < 200 && playback.IsPlaying(); ++step) playback.Update(kStep);
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_LT(playback.Time(), 1.0) << "ends with its last picture, not at the length the header states";
}

}  // namespace
}  // namespace engine
