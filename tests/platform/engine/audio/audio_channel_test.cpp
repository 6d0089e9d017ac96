/*
 * Checks playback of sound channels on an audio device, mostly in silent mode, where sounds have
 * lengths and positions but no output. Time passes only through Update, so tests step to exact
 * moments without waiting. A channel plays the clip it was given, while the device can pause,
 * resume or silence many channels at once and report changes to a recorder. The last test runs the
 * same calls through SDL's dummy driver.
 */
#include "platform/engine/audio/audio_channel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "tests/platform/engine/audio/wav_file.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Opens a silent device and loads a half-second clip for the channels. Channels are locals of the
// tests, so they are gone before the clip and the device, which in turn go before the folder.
class AudioChannelTest : public testing::Test {
 protected:
  void SetUp() override {
    // 4000 samples make 0.5 s, so the helper writes 8000 a second; the 2000 used further down make
    // 0.25 s.
    WriteWav(folder.path / "half.wav", 4000);
    device.Open(AudioOutput::Silent);
    clip = AudioClip::Load(device, (folder.path / "half.wav").string());
  }

  std::unique_ptr<AudioChannel> MakeChannel(const std::string& name, bool loop = false) {
    auto source = std::make_unique<AudioChannel>(device, name);
    source->SetClip(clip);
    source->SetLoop(loop);
    return source;
  }

  // Steps the simulated clock in eighths of a second, which add up exactly.
  void Advance(double seconds) {
    // Whole steps only: a time that is no multiple of 0.125 is rounded up to the next step.
    for (double done = 0.0; done < seconds; done += 0.125) device.Update(0.125);
  }

  TempFolder folder;
  AudioDevice device;
  AudioClip clip;
};

TEST_F(AudioChannelTest, SilentClipKnowsItsLength) {
  ASSERT_TRUE(clip.IsValid());
  EXPECT_DOUBLE_EQ(clip.Duration(), 0.5);
}

TEST_F(AudioChannelTest, SilentLengthSkipsOtherChunksAndRejectsCutFiles) {
  const fs::path plain = folder.path / "plain.wav";
  WriteWav(plain, 2000);
  std::ifstream in(plain, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An odd-sized chunk (padded to an even size) between the format and the samples.
  const std::string tagged = bytes.substr(0, 36) + std::string("LIST\x03\0\0\0abc\0", 12) + bytes.substr(36);
  // The chunk gives its size as 3 but takes up 4 bytes after its 8-byte header. A reader that
  // forgets the padding byte looks for the samples one byte too early.
  const fs::path withList = folder.Write("tagged.wav", tagged);
  EXPECT_DOUBLE_EQ(AudioClip::Load(device, withList.string()).Duration(), 0.25);

  LogCapture log;
  // 30 bytes end in the middle of the format chunk, which runs to byte 36.
  const fs::path cut = folder.Write("cut.wav", bytes.substr(0, 30));
  EXPECT_FALSE(AudioClip::Load(device, cut.string()).IsValid());
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(AudioChannelTest, PlayStopPauseResumeFollowTheCalls) {
  auto source = MakeChannel("Button");
  EXPECT_FALSE(source->IsPlaying());

  source->Resume();
  EXPECT_FALSE(source->IsPlaying()) << "resume does nothing unless paused";

  source->Play();
  Advance(0.25);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  Advance(1.0);
  EXPECT_DOUBLE_EQ(source->Time(), 0.25) << "paused time does not count";

  source->Resume();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_DOUBLE_EQ(source->Time(), 0.25);

  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_DOUBLE_EQ(source->Time(), 0.0) << "play restarts a sound that is playing";

  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioChannelTest, OneShotEndsAfterItsLengthAndLoopGoesOn) {
  auto shot = MakeChannel("Drum");
  auto music = MakeChannel("Gameplay", true);
  shot->Play();
  music->Play();

  // One step short of the end at 0.5.
  Advance(0.375);
  EXPECT_TRUE(shot->IsPlaying());
  Advance(0.125);
  EXPECT_FALSE(shot->IsPlaying()) << "ends exactly at its length";

  Advance(2.0);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_DOUBLE_EQ(music->Time(), 0.0) << "2.5 s is five whole loops";
}

TEST_F(AudioChannelTest, LoopFlagAppliesFromTheNextPlay) {
  auto source = MakeChannel("Hooray");
  source->Play();
  // Set while the sound plays, so this playback still ends at 0.5 s. The next one is a loop and is
  // still going after two lengths.
  source->SetLoop(true);
  Advance(0.5);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  Advance(1.0);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioChannelTest, ResumeAllResumesOnlyWhatPauseAllPaused) {
  // One channel for each thing that can happen around a PauseAll: left alone, paused by hand
  // before, stopped during it, destroyed during it, and not playing at all.
  auto playing = MakeChannel("MainMenu", true);
  auto pausedBefore = MakeChannel("Camera", true);
  auto stoppedMeanwhile = MakeChannel("Jump", true);
  auto goneMeanwhile = MakeChannel("Break", true);
  auto idle = MakeChannel("Correct");
  for (auto* source : {playing.get(), pausedBefore.get(), stoppedMeanwhile.get(), goneMeanwhile.get()})
    source->Play();
  pausedBefore->Pause();

  device.PauseAll();
  for (auto* source :
       {playing.get(), pausedBefore.get(), stoppedMeanwhile.get(), goneMeanwhile.get(), idle.get()}) {
    EXPECT_FALSE(source->IsPlaying()) << source->Name();
  }
  stoppedMeanwhile->Stop();
  // A destroyed channel has to drop out of what the device remembers, or ResumeAll would reach for
  // an object that is gone.
  goneMeanwhile.reset();
  device.ResumeAll();

  EXPECT_TRUE(playing->IsPlaying());
  EXPECT_TRUE(pausedBefore->IsPaused());
  EXPECT_FALSE(stoppedMeanwhile->IsPlaying());
  EXPECT_FALSE(idle->IsPlaying());

  // Paused by hand this time, after the first ResumeAll has used up what PauseAll noted.
  playing->Pause();
  device.ResumeAll();
  EXPECT_FALSE(playing->IsPlaying()) << "a second ResumeAll has nothing left to resume";
}

TEST_F(AudioChannelTest, RecorderHearsChangesInOrderWithTheirTimes) {
  double now = 0.0;
  std::vector<AudioEvent> events;
  // The second function is the recorder's clock. It reads a local, so the test sets the time of
  // each event by changing now, apart from the playback time that Update moves.
  device.SetRecorder([&](const AudioEvent& event) { events.push_back(event); }, [&] { return now; });
  auto music = MakeChannel("MainMenu", true);
  auto button = MakeChannel("Button");

  music->Play();
  now = 1.0;
  button->Play();
  // Restarting a playing sound is recorded as another Play, with no Stop between.
  button->Play();
  now = 2.0;
  device.PauseAll();
  now = 3.0;
  device.ResumeAll();
  music->Stop();
  music->Stop();    // already stopped: nothing changes, nothing recorded
  button->Pause();  // the clock never moved, so the button is still playing

  const std::vector<AudioEvent> expected = {
      {AudioEventKind::Play, "MainMenu", 0.0}, {AudioEventKind::Play, "Button", 1.0},
      {AudioEventKind::Play, "Button", 1.0},   {AudioEventKind::Pause, "MainMenu", 2.0},
      {AudioEventKind::Pause, "Button", 2.0},  {AudioEventKind::Resume, "MainMenu", 3.0},
      {AudioEventKind::Resume, "Button", 3.0}, {AudioEventKind::Stop, "MainMenu", 3.0},
      {AudioEventKind::Pause, "Button", 3.0},
  };
  // Stops the test on a wrong count, before the loop indexes both lists.
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(events[i].name, expected[i].name) << i;
    EXPECT_DOUBLE_EQ(events[i].time, expected[i].time) << i;
  }
}

TEST_F(AudioChannelTest, RecorderHearsNothingOfASilencedGroup) {
  std::vector<std::string> heard;
  device.SetRecorder(
      [&](const AudioEvent& event) {
        // Indexed by the value of the event's kind, so the words must stay in the order of the
        // enumerators.
        const char* kinds[] = {"play ", "stop ", "pause ", "resume "};
        heard.push_back(kinds[static_cast<int>(event.kind)] + event.name);
      },
      [] { return 0.0; });
  auto music = MakeChannel("MainMenu", true);
  music->SetGroup(MixerGroup::Music);
  auto button = MakeChannel("Button");

  music->Play();
  device.SetGroupVolume(MixerGroup::Effects, 0.0f);
  // Starts while its group is silent, so no play is recorded. The channel runs all the same and is
  // first heard of as "resume Button" when the volume goes up to 0.4.
  button->Play();
  device.SetGroupVolume(MixerGroup::Music, 0.0f);
  device.SetGroupVolume(MixerGroup::Music, 0.0f);  // already silent: heard once
  device.SetGroupVolume(MixerGroup::Effects, 0.4f);
  device.SetGroupVolume(MixerGroup::Effects, 1.0f);  // louder, not back: nothing to hear
  button->Stop();
  // Back from silence: a muted group is reported as a pause, and its return as a resume, although
  // the channel itself kept playing.
  device.SetGroupVolume(MixerGroup::Music, 1.0f);

  EXPECT_TRUE(music->IsPlaying()) << "a silent group's channels go on playing";
  EXPECT_EQ(heard, (std::vector<std::string>{"play MainMenu", "pause MainMenu", "resume Button",
                                             "stop Button", "resume MainMenu"}));
}

TEST_F(AudioChannelTest, UnreadableFilesLogAndPlaySilently) {
  const fs::path garbage = folder.Write("garbage.ogg", "this is not a sound at all");
  for (const fs::path& path : {folder.path / "missing.wav", garbage}) {
    LogCapture log;
    AudioClip broken = AudioClip::Load(device, path.string());
    EXPECT_FALSE(broken.IsValid()) << path;
    ASSERT_EQ(log.Errors().size(), 1u) << path;
    EXPECT_NE(log.Errors()[0].find(path.string()), std::string::npos) << "the line names the file";

    AudioChannel source(device, "Broken");
    // A clip that failed to load can still be set and played. The channel counts as playing until
    // the next Update, so callers need no special case.
    source.SetClip(broken);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    device.Update(0.125);
    EXPECT_FALSE(source.IsPlaying()) << "an empty clip is over at once";
  }
}

TEST_F(AudioChannelTest, PitchChangesTheLengthFromTheNextPlay) {
  struct Case {
    float pitch;
    double length;
  };
  // A pitch of 0 is held at the lowest, 0.1.
  for (const Case& c : {Case{2.0f, 0.25}, Case{0.5f, 1.0}, Case{0.0f, 5.0}}) {
    auto channel = MakeChannel("Hooray");
    channel->Play();
    channel->SetPitch(c.pitch);
    // Enough for a playback at the old pitch to end. At 0.5 or 0.1 it would still be running if
    // the change took effect at once.
    Advance(0.5);
    EXPECT_FALSE(channel->IsPlaying()) << "the playback under way keeps its pitch";
    channel->Play();
    // Stops one step before the expected end, and the step after it must finish the sound, which
    // pins the length to within 0.125 s.
    Advance(c.length - 0.125);
    EXPECT_TRUE(channel->IsPlaying()) << c.pitch;
    Advance(0.125);
    EXPECT_FALSE(channel->IsPlaying()) << c.pitch;
  }
}

// The SDL_mixer path through the dummy driver: no sound card needed, nothing is heard.
TEST(AudioDeviceSpeakersTest, DummyDriverPlaysRealChunks) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempFolder folder;
  const fs::path file = folder.path / "half.wav";
  WriteWav(file, 4000);
  AudioDevice device;
  if (!device.Open(AudioOutput::Speakers)) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_FALSE(device.IsSilent());
  // A second device in the same process must be refused while the first one holds the output.
  AudioDevice second;
  EXPECT_FALSE(second.Open(AudioOutput::Speakers)) << "one output per process";

  AudioClip clip = AudioClip::Load(device, file.string());
  ASSERT_TRUE(clip.IsValid());
  EXPECT_NEAR(clip.Duration(), 0.5, 0.001) << "resampled to the output rate, same length";
  // 11025 samples at 22050 a second are half a second, as long as the file.
  const std::vector<std::int16_t> decoded(11025, 1000);
  AudioClip fromSamples = AudioClip::FromSamples(device, decoded.data(), decoded.size(), 22050, 1, "tone");
  ASSERT_TRUE(fromSamples.IsValid());
  EXPECT_NEAR(fromSamples.Duration(), 0.5, 0.001) << "mono at 22050 Hz converted for the output, same length";
  AudioChannel channel(device, "Button");
  channel.SetClip(clip);
  device.SetGroupVolume(MixerGroup::Effects, 0.5f);
  channel.Play();
  channel.Pause();
  channel.Resume();
  // The end of a sound follows the time given to Update here too, so the test does not wait for
  // the driver to play it.
  device.Update(0.5);
  EXPECT_FALSE(channel.IsPlaying());

  channel.SetPitch(2.0f);
  channel.Play();
  // At pitch 2 the sound lasts about 0.25 s. Checking at 0.24 and 0.26 leaves room for the
  // rounding of resampled lengths.
  device.Update(0.24);
  EXPECT_TRUE(channel.IsPlaying());
  device.Update(0.02);
  EXPECT_FALSE(channel.IsPlaying()) << "resampled to half the length";
}

}  // namespace
}  // namespace engine
