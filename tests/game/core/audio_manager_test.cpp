/*
 * Drives AudioManager against a recording audio device, so playback is judged from reported events
 * and channel state, with no listening involved. The fixture installs the audio system, collects
 * device events in one list, and builds managers whose sounds are filled in before they wake.
 * Cases that need files on disk write them to a temporary folder, and the sound list cases swap
 * the content root for it and put the old root back. The last case also advances the world clock,
 * because voice lines queue behind one another over time.
 */
#include "game/core/audio_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/resources/resources.h"
#include "tests/game/common/log_capture.h"
#include "tests/platform/engine/audio/wav_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::World;

// The two event fields the cases compare, copied so that they outlive the recorder callback.
struct Heard {
  engine::AudioEventKind kind;
  std::string name;
};

class AudioManagerTest : public engine::WorldTest {
 protected:
  // The audio system is installed before its device is asked for. The second callback supplies the
  // recorder's time; a constant 0.0 is enough because Heard keeps no times.
  void SetUp() override {
    WorldTest::SetUp();
    engine::AudioSystem::Install();
    engine::AudioSystem::Device().SetRecorder(
        [this](const engine::AudioEvent& e) {
          heard.push_back({e.kind, e.name});
        },
        [] { return 0.0; });
  }
  // The recorder lambda captures this fixture, while the device is reached through a static
  // accessor, so the callbacks are emptied before the fixture and its list are destroyed.
  void TearDown() override {
    engine::AudioSystem::Device().SetRecorder({}, {});
    WorldTest::TearDown();
  }

  // The sound has no clip. That is enough for most cases, since Play still marks the channel as
  // playing and reports an event.
  static Sound Named(const std::string& name, bool loop = false) {
    Sound sound;
    sound.name = name;
    sound.loop = loop;
    return sound;
  }

  // The sounds are content: they are in place before the manager wakes.
  static AudioManager* MakeManager(std::vector<Sound> sounds) {
    engine::SceneObject* object = World::CreateObject("AudioManager");
    // An inactive object holds the wake-up back, so by SetActive(true) the list is complete and
    // each entry gets its own source. Filling the list after the wake-up would leave the entries
    // without one.
    object->SetActive(false);
    auto* manager = object->AddComponent<AudioManager>();
    manager->sounds = std::move(sounds);
    object->SetActive(true);
    return manager;
  }

  std::vector<Heard> heard;
};

// Both entries receive a source, but a lookup by name stops at sounds[0]. The second entry loops
// and the first does not, which lets the last check tell their settings apart.
TEST_F(AudioManagerTest, OnlyTheFirstEntryOfANameIsEverPlayedStoppedOrPaused) {
  AudioManager* manager = MakeManager({Named("Drum"), Named("Drum", true)});
  engine::AudioChannel& first = manager->sounds[0].source->Channel();
  engine::AudioChannel& second = manager->sounds[1].source->Channel();
  auto secondUntouched = [&] { return !second.IsPlaying() && !second.IsPaused(); };

  manager->Play("Drum");
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_TRUE(secondUntouched());
  manager->Pause("Drum");
  EXPECT_TRUE(first.IsPaused());
  EXPECT_TRUE(secondUntouched());
  // The channel is paused at this point. Playing it again means Stop is tried on a sounding
  // channel and not merely on a paused one.
  manager->Play("Drum");
  manager->Stop("Drum");
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(secondUntouched());
  EXPECT_TRUE(second.Loop()) << "each channel carries its own entry's settings";
}

// The registered scene makes a new manager on each load, so the second load puts a rival beside
// the survivor.
TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsPlayingAcrossLoads) {
  World::RegisterScene("Gameplay", [] {
    World::CreateObject("AudioManager")->AddComponent<AudioManager>()->sounds = {Named("Gameplay", true)};
  });
  World::LoadScene("Gameplay");
  Step();
  AudioManager* first = AudioManager::Instance();
  ASSERT_NE(first, nullptr);
  AudioManager::PlayGameplayBGM();

  World::LoadScene("Gameplay");
  // Two frames let the newcomer wake and its object be removed before the roots are counted.
  Step(2);

  EXPECT_EQ(AudioManager::Instance(), first);
  int managers = 0;
  for (engine::SceneObject* root : World::Roots()) managers += root->GetComponent<AudioManager>() ? 1 : 0;
  EXPECT_EQ(managers, 1);
  EXPECT_TRUE(first->sounds[0].source->Channel().IsPlaying()) << "the music goes on through the reload";
}

// Each Play reports its own event, yet the component count stays at two: repeated plays reuse the
// entry's source and do not add another.
TEST_F(AudioManagerTest, PlayingAgainRestartsTheOneChannel) {
  AudioManager* manager = MakeManager({Named("Button")});
  manager->Play("Button");
  manager->Play("Button");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].name, "Button");
  EXPECT_EQ(heard[1].kind, engine::AudioEventKind::Play);
  EXPECT_EQ(manager->Owner()->Components().size(), 2u) << "the manager and one source";
}

TEST_F(AudioManagerTest, UnknownNamesOnlyWarn) {
  AudioManager* manager = MakeManager({Named("Button")});
  // Capturing starts once the manager is awake, so the counts cover the three calls below: Play
  // and Stop give the two Trumpet warnings, Pause gives the one for button.
  JVT::Common::LogCapture log;
  manager->Play("Trumpet");
  manager->Stop("Trumpet");
  manager->Pause("button");
  EXPECT_EQ(log.Count("Sound: Trumpet not found!"), 2);
  EXPECT_EQ(log.Count("Sound: button not found!"), 1) << "names are case-sensitive";
  EXPECT_TRUE(heard.empty());
}

// No manager is created here, so the static shortcuts find no instance. They must return quietly,
// without even a warning.
TEST_F(AudioManagerTest, ShortcutsWithoutAManagerDoNothing) {
  JVT::Common::LogCapture log;
  AudioManager::PlayHoorayVoice();
  AudioManager::StopMainMenuBGM();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(log.lines.empty());
}

// One bad entry must not cost the others. Of five entries the first two load; the rest lack a
// clip, name an unknown output, or have a number for a name.
TEST_F(AudioManagerTest, TheSoundListKeepsGoodEntriesAndNamesBadOnes) {
  engine::TempFolder folder;
  std::filesystem::create_directories(folder.path / "Sounds");
  engine::WriteWav(folder.path / "Sounds" / "drum.wav", 800);
  std::ofstream(folder.path / "Sounds" / "sounds.json") << R"([
    {"name": "Drum", "clip": "Sounds/drum.wav", "output": "effects", "volume": 0.5, "pitch": 1.5, "loop": false},
    {"name": "Gameplay", "clip": "Sounds/drum.wav", "output": "music", "loop": true},
    {"name": "Broken", "output": "effects"},
    {"name": "Odd", "clip": "Sounds/drum.wav", "output": "speakers"},
    {"name": 3, "clip": "Sounds/drum.wav"}
  ])";
  std::filesystem::path before = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(folder.path);
  JVT::Common::LogCapture log;

  std::vector<Sound> sounds = AudioManager::LoadSounds();

  // Restored ahead of the ASSERT, which leaves the test at once on failure and would keep the root
  // on the temporary folder.
  engine::Resources::SetContentRoot(before);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].name, "Drum");
  EXPECT_TRUE(sounds[0].clip.IsValid());
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(sounds[0].pitch, 1.5f);
  EXPECT_EQ(sounds[1].output, engine::MixerGroup::Music);
  EXPECT_TRUE(sounds[1].loop);
  // The Gameplay entry gives no volume, so this is the default.
  EXPECT_FLOAT_EQ(sounds[1].volume, 1.0f);
  // Entries are numbered from zero in file order: Broken is 2, Odd is 3 and the numeric name is 4.
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "entry 2"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "entry 3"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "entry 4"));
}

// A missing list is logged as an error, unlike a bad entry, which is a warning; the caller still
// gets an empty list to work with.
TEST_F(AudioManagerTest, AMissingSoundListGivesSilence) {
  engine::TempFolder folder;
  std::filesystem::path before = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(folder.path);
  JVT::Common::LogCapture log;
  EXPECT_TRUE(AudioManager::LoadSounds().empty());
  engine::Resources::SetContentRoot(before);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "sounds.json"));
}

// Voice lines wait their turn behind any voice speaking, the cheer too; a line already
// speaking or waiting is not said again, and one waiting when the screen changes is dropped.
TEST_F(AudioManagerTest, VoicesSpeakOneAtATimeInTheOrderTheyWereAskedFor) {
  engine::TempFolder folder;
  // 4000 samples last half a second, and the waits below are measured against that length.
  engine::WriteWav(folder.path / "half_second.wav", 4000);
  const engine::AudioClip clip =
      engine::AudioClip::Load(engine::AudioSystem::Device(), (folder.path / "half_second.wav").string());
  auto voice = [&clip](const char* name) {
    Sound sound = Named(name);
    sound.clip = clip;
    sound.voice = true;
    return sound;
  };
  Sound drum = Named("Drum");
  drum.clip = clip;
  AudioManager* manager =
      MakeManager({voice("Hooray"), voice("A cat!"), voice("Which one is bigger?"), drum});
  // Keeps Play events alone, in the order they were reported, so stops do not disturb the
  // comparison.
  auto played = [this] {
    std::vector<std::string> names;
    for (const Heard& h : heard) {
      if (h.kind == engine::AudioEventKind::Play) names.push_back(h.name);
    }
    return names;
  };
  auto run = [](double seconds) { StepSeconds(seconds); };

  manager->Play("Drum");
  manager->Say("Which one is bigger?");
  EXPECT_EQ(played(), (std::vector<std::string>{"Drum", "Which one is bigger?"}))
      << "an effect holds no voice back";
  // The question is still speaking, so repeating it adds nothing. Play starts the cheer at once,
  // whereas Say makes the cat wait, and the second request for the cat finds it already waiting.
  manager->Say("Which one is bigger?");
  manager->Play("Hooray");
  manager->Say("A cat!");
  manager->Say("A cat!");
  // At 0.4 s the half-second cheer is still sounding, so the events are drum, question and cheer.
  // By 0.7 s it has ended and the cat has started.
  run(0.4);
  EXPECT_EQ(played().size(), 3u) << "the cheer cut in; the cat waits for it";
  run(0.3);
  EXPECT_EQ(played(), (std::vector<std::string>{"Drum", "Which one is bigger?", "Hooray", "A cat!"}));

  // The cat is still speaking here, so the question waits and the repeated cat is ignored. Had the
  // question survived the scene change, it would be the last name played after 1.5 s.
  manager->Say("Which one is bigger?");
  manager->Say("A cat!");
  World::RegisterScene("Elsewhere", [] {});
  World::LoadScene("Elsewhere");
  run(1.5);
  EXPECT_EQ(played().back(), "A cat!") << "nothing waiting crosses into the next screen";

  JVT::Common::LogCapture log;
  manager->Say("A dog!");
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Sound: A dog! not found!"));
}

}  // namespace
