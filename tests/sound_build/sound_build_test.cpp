/*
 * Checks the synthesised sounds by their numbers: length, peak level, quiet edges, an inaudible
 * loop seam, a faithful WAV round trip and the refusal of broken scores. The tests share no state;
 * each renders, writes or parses what it needs. The loop test reads the real music.json under
 * PIMBO_SOURCE_DIR, so editing that score can fail it, while the score cases build their JSON in
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/sound_build/music_loop.h"
#include "tools/sound_build/music_score.h"
#include "tools/sound_build/sound_effects.h"
#include "tools/sound_build/wav_file.h"

namespace sound_build {
namespace {

// Relative to a full scale of 1.0: 0.5 gives about -6 dB and 0.708 about -3 dB. Silence gives
// minus infinity, which would pass an upper bound but not a nearness check.
float Decibels(float level) {
  return 20 * std::log10(level);
}

TEST(SoundEffects, ShortSoftAndPeakingAtMinusThreeDecibels) {
  struct Case {
    const char* name;
    AudioBuffer (*make)();
    double maxSeconds;
  };
  const Case cases[] = {
      {"Button", &SoundEffects::Button, 0.6},       {"Camera", &SoundEffects::Camera, 0.6},
      {"Break", &SoundEffects::Break, 0.6},         {"Drum", &SoundEffects::Drum, 0.6},
      {"Jump", &SoundEffects::Jump, 0.6},           {"Correct", &SoundEffects::Correct, 0.6},
      {"ClearGame", &SoundEffects::ClearGame, 1.3}, {"RocketLanding", &SoundEffects::RocketLanding, 1.6},
  };
  for (const Case& c : cases) {
    AudioBuffer sound = c.make();
    // Stops the test here, because front() and back() below are undefined on an empty buffer.
    ASSERT_FALSE(sound.samples.empty()) << c.name;
    EXPECT_EQ(sound.sampleRate, 44100) << c.name;
    EXPECT_LE(sound.Seconds(), c.maxSeconds) << c.name;
    EXPECT_NEAR(Decibels(sound.Peak()), -3.0f, 0.01f) << c.name;
    // No click: silent at both ends, and the first millisecond only just rising.
    EXPECT_LT(std::abs(sound.samples.front()), 1e-4f) << c.name;
    EXPECT_LT(std::abs(sound.samples.back()), 1e-4f) << c.name;
    float opening = 0;
    // 44 samples at 44100 Hz are just under 1 ms.
    for (size_t i = 0; i < 44; ++i) opening = std::max(opening, std::abs(sound.samples[i]));
    EXPECT_LT(opening, 0.5f * sound.Peak()) << c.name;
  }
}

TEST(SoundEffects, SameSoundOnEveryRun) {
  // The noise-based sounds come from fixed seeds, so the content build is reproducible.
  EXPECT_EQ(SoundEffects::Camera().samples, SoundEffects::Camera().samples);
  EXPECT_EQ(SoundEffects::RocketLanding().samples, SoundEffects::RocketLanding().samples);
}

TEST(MusicLoop, MainMenuLoopsWithoutASeamBelowTheEffects) {
  auto score =
      MusicScore::Load(std::filesystem::path(PIMBO_SOURCE_DIR) / "content/audio/music.json", "MainMenu");
  ASSERT_TRUE(score.has_value());
  AudioBuffer music = MusicLoop::Render(*score);
  const auto& samples = music.samples;
  EXPECT_GE(music.Seconds(), 16);
  EXPECT_LE(music.Seconds(), 32);
  // One sample of slack covers rounding. A ringing tail left after the loop's end would make the
  // music longer than the score and fail here.
  EXPECT_NEAR(music.Seconds(), score->LoopSeconds(), 1.0 / 44100);
  EXPECT_LE(Decibels(music.Peak()), -6) << "music sits below the effects";

  // The seam is where the last sample meets the first. Across it the wave must bend no more
  // than it typically does in the 10 ms either side: a loop cut off instead of folded bends
  // sharply there, because the notes still ringing at the end stop dead.
  const long length = static_cast<long>(samples.size());
  // Wraps an index around the loop: -1 reads the last sample and length reads the first. Adding
  // length matters because % keeps the minus sign in C++.
  auto at = [&](long i) { return samples[static_cast<size_t>((i % length + length) % length)]; };
  // The second difference: zero on a straight line, large at a kink.
  auto bend = [&](long i) { return at(i + 1) - 2 * at(i) + at(i - 1); };
  constexpr long kTenMs = 441;
  double sum = 0;
  for (long i = -kTenMs; i < kTenMs; ++i) {
    // Only bend(-1) and bend(0) use samples from both sides of the seam. They are left out so a
    // bad seam cannot raise the yardstick it is measured by, which leaves 2 * 441 - 2 = 880 terms.
    if (i != -1 && i != 0) sum += bend(i) * bend(i);
  }
  float typicalBend = static_cast<float>(std::sqrt(sum / (2 * kTenMs - 2)));
  EXPECT_LE(std::abs(bend(-1)), 2 * typicalBend);
  EXPECT_LE(std::abs(bend(0)), 2 * typicalBend);
}

TEST(WavFile, RoundTripKeepsRateLengthAndSamples) {
  AudioBuffer sound = SoundEffects::Break();
  auto path = std::filesystem::path(testing::TempDir()) / "pimbo_round_trip.wav";
  ASSERT_TRUE(WavFile::Write(path, sound));
  auto read = WavFile::Read(path);
  // Removed before the checks, so a failed read leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->sampleRate, 44100);
  ASSERT_EQ(read->samples.size(), sound.samples.size());
  for (size_t i = 0; i < sound.samples.size(); ++i)
    ASSERT_NEAR(read->samples[i], sound.samples[i], 1.0f / 32000) << i;
}

TEST(MusicScore, BrokenScoresAreRefused) {
  // A song of two chords, 8 beats long, with the given track as its only one. "C5/4 D5/3" fills
  // just 7 of them.
  auto scoreWith = [](nlohmann::json track) {
    return nlohmann::json{{"Song", {{"bpm", 100}, {"chords", {"C", "G"}}, {"tracks", {track}}}}};
  };
  struct Case {
    const char* what;
    nlohmann::json scores;
  };
  const Case cases[] = {
      {"no such score", nlohmann::json::object()},
      {"unknown instrument", scoreWith({{"instrument", "kazoo"}, {"hold", true}})},
      {"melody shorter than the loop", scoreWith({{"instrument", "bell"}, {"melody", "C5/4 D5/3"}})},
      {"not a note", scoreWith({{"instrument", "bell"}, {"melody", "H5/4 C5/4"}})},
      {"no length", scoreWith({{"instrument", "bell"}, {"melody", "C5 C5/4"}})},
      {"not a chord tone", scoreWith({{"instrument", "marimba"}, {"pattern", "1/2 4/2"}})},
      {"pattern longer than a bar", scoreWith({{"instrument", "marimba"}, {"pattern", "1/4 5/1"}})},
      {"track without notes", scoreWith({{"instrument", "pad"}})},
      {"not a chord",
       nlohmann::json{
           {"Song", {{"bpm", 100}, {"chords", {"C", "Q7"}}, {"tracks", nlohmann::json::array()}}}}},
      {"no tempo", nlohmann::json{{"Song", {{"chords", {"C"}}, {"tracks", nlohmann::json::array()}}}}},
  };
  // Only the refusal is compared, not its reason, so a new case should break one rule alone or it
  // may pass for another.
  for (const Case& c : cases) EXPECT_EQ(MusicScore::Parse(c.scores, "Song"), std::nullopt) << c.what;

  // The rest yields no note but still takes its time, so Bb4 starts at beat 2 + 2 = 4. With C4 as
  // 60, Bb4 is 70.
  auto good = MusicScore::Parse(scoreWith({{"instrument", "bell"}, {"melody", "C5/2 r/2 Bb4/4"}}), "Song");
  ASSERT_TRUE(good.has_value());
  ASSERT_EQ(good->tracks.at(0).notes.size(), 2u);
  EXPECT_EQ(good->tracks[0].notes[1].midiNote, 70);
  EXPECT_EQ(good->tracks[0].notes[1].beat, 4);
}

}  // namespace
}  // namespace sound_build
