/*
 * Checks how a source's channel plays, goes silent and reports its name as the world steps. The
 * fixture installs the audio system, writes one silent WAV into a temporary folder and loads it,
 * and the sources made by a test share that clip. Tests start channels, step frames and then read
 * the channel state or the names given to the device's recorder.
 */
#include "platform/engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "tests/platform/engine/audio/wav_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

class AudioSourceTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AudioSystem::Install();
    // 8000 frames at WriteWav's 8000 a second last exactly one second, the 60 steps the pause test
    // counts.
    WriteWav(folder.path / "second.wav", 8000);
    clip = AudioClip::Load(AudioSystem::Device(), (folder.path / "second.wav").string());
  }
  void TearDown() override {
    // The recorder may hold a reference to a test's local vector, so it is cleared before the
    // world goes down.
    AudioSystem::Device().SetRecorder({}, {});
    WorldTest::TearDown();
  }

  AudioSource* MakeSource(const std::string& name) {
    auto* source = World::CreateObject(name)->AddComponent<AudioSource>();
    source->Channel().SetClip(clip);
    return source;
  }

  TempFolder folder;
  AudioClip clip;
};

TEST_F(AudioSourceTest, PlaysOnRealTimeWhileTheGameIsPaused) {
  AudioSource* source = MakeSource("Hooray");
  Time::SetTimeScale(0);
  source->Channel().Play();
  Step(59);
  EXPECT_TRUE(source->Channel().IsPlaying());
  Step(1);
  EXPECT_FALSE(source->Channel().IsPlaying()) << "a one-second clip is over after 60 frames";
}

TEST_F(AudioSourceTest, FallsSilentWhenItsObjectGoesAway) {
  AudioSource* hidden = MakeSource("Camera");
  AudioSource* destroyed = MakeSource("Drum");
  hidden->Channel().Play();
  destroyed->Channel().Play();
  // The device pauses both channels first, so the later resume has something to bring back.
  AudioSystem::Device().PauseAll();

  hidden->Owner()->SetActive(false);
  World::Destroy(destroyed->Owner());
  Step();
  AudioSystem::Device().ResumeAll();  // must not touch the destroyed source's channel

  EXPECT_FALSE(hidden->Channel().IsPlaying());
  EXPECT_FALSE(hidden->Channel().IsPaused());
}

TEST_F(AudioSourceTest, RecorderNamesTheSoundAfterItsObjectUnlessTold) {
  std::vector<std::string> names;
  AudioSystem::Device().SetRecorder([&names](const AudioEvent& event) { names.push_back(event.name); },
                                    [] { return Time::UnscaledTime(); });
  MakeSource("Jump")->Channel().Play();
  AudioSource* named = MakeSource("Sound 2");
  // A name set on the channel wins over the object's name, so "Sound 2" is not reported.
  named->Channel().SetName("Correct");
  named->Channel().Play();
  EXPECT_EQ(names, (std::vector<std::string>{"Jump", "Correct"}));
}

}  // namespace
}  // namespace engine
