// A clip's sound track: decoded by the video module to the mixer's format, and heard in step
// with the picture as the player plays, pauses, ends and starts over.
#include "platform/engine/video/video_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_channel.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/video/video_player.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/platform/engine/video/colour_clip.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

TEST(VideoSoundDecodeTest, TheToneClipsTrackComesOutAsOneSecondOf440HzAtTheMixersRate) {
  EngineContext engine;
  std::optional<VideoSound::Samples> tone = VideoSound::Decode(colour_clip::Path("colours_tone.mp4"));
  ASSERT_TRUE(tone);
  EXPECT_NEAR(static_cast<double>(tone->Frames()) / VideoSound::kRate, 1.0, 0.05);
  // Rising zero crossings of the left channel, away from the fades at either end.
  int crossings = 0;
  double energy = 0;
  const std::size_t from = VideoSound::kRate / 10, to = VideoSound::kRate * 9 / 10;
  for (std::size_t frame = from; frame < to; ++frame) {
    const int before = tone->interleaved[(frame - 1) * VideoSound::kChannels];
    const int now = tone->interleaved[frame * VideoSound::kChannels];
    crossings += before < 0 && now >= 0;
    energy += static_cast<double>(now) * now;
    EXPECT_EQ(now, tone->interleaved[frame * VideoSound::kChannels + 1]) << "a mono track on both sides";
    if (now != tone->interleaved[frame * VideoSound::kChannels + 1]) break;
  }
  EXPECT_NEAR(crossings, 440 * 0.8, 4);
  EXPECT_GT(std::sqrt(energy / static_cast<double>(to - from)), 1000) << "loud enough to hear";
}

TEST(VideoSoundDecodeTest, AClipWithoutASoundTrackHasNoneAndWarnsOfNothing) {
  EngineContext engine;
  LogCapture log;
  EXPECT_FALSE(VideoSound::Decode(colour_clip::Path("colours.mp4")));
  for (const LogCapture::Line& line : log.lines) EXPECT_EQ(line.level, LogLevel::Debug) << line.text;
  EXPECT_FALSE(VideoSound::Decode(colour_clip::Path("make_fixtures.sh"))) << "not a clip at all";
}

class VideoSoundPlayerTest : public WorldTest {
 protected:
  void SetUp() override {
    AudioSystem::Install();
    AudioSystem::Device().SetRecorder(
        [this](const AudioEvent& event) {
          static const char* kKinds[] = {"play", "stop", "pause", "resume"};
          heard.push_back(std::string(kKinds[static_cast<int>(event.kind)]) + " " + event.name);
        },
        nullptr);
  }

  VideoPlayer* MakePlayer(const std::string& clip) {
    SceneObject* object = World::CreateObject("adVideo");
    object->SetActive(false);
    auto* player = object->AddComponent<VideoPlayer>();
    player->url = colour_clip::Path(clip);
    object->SetActive(true);
    return player;
  }

  std::vector<std::string> heard;
};

TEST_F(VideoSoundPlayerTest, TheSoundPlaysPausesAndStartsOverWithThePicture) {
  VideoPlayer* player = MakePlayer("colours_tone.mp4");
  ASSERT_NE(player->SoundChannel(), nullptr);
  StepSeconds(0.5);
  EXPECT_NEAR(player->SoundChannel()->Time(), player->Time(), 1.5 / 60) << "in step with the picture";
  player->Pause();
  StepSeconds(0.3);
  EXPECT_TRUE(player->SoundChannel()->IsPaused());
  player->Play();
  StepSeconds(0.2);
  EXPECT_NEAR(player->SoundChannel()->Time(), player->Time(), 1.5 / 60) << "the pause held both";
  EXPECT_EQ(heard, (std::vector<std::string>{"play adVideo", "pause adVideo", "resume adVideo"}));
  StepSeconds(0.5);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->SoundChannel()->IsPlaying()) << "the sound ends with the picture";
  player->Play();
  Step();
  EXPECT_TRUE(player->SoundChannel()->IsPlaying());
  EXPECT_LT(player->SoundChannel()->Time(), 0.1) << "from the start again";
  EXPECT_EQ(heard.back(), "play adVideo");

  player->Owner()->SetActive(false);
  EXPECT_EQ(player->SoundChannel(), nullptr);
  EXPECT_EQ(heard.back(), "stop adVideo") << "closing the clip silences it";
}

TEST_F(VideoSoundPlayerTest, APictureOnlyClipPlaysNoChannel) {
  VideoPlayer* player = MakePlayer("colours.mp4");
  StepSeconds(1.2);
  EXPECT_EQ(player->SoundChannel(), nullptr);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace engine
