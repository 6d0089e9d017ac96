// Plays levels as a child would, through the automation scripts in tests/scripts, and
// checks what the program recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

using ScriptRun = test_support::ProgramRun;

ScriptRun PlayScript(const std::string& script, const std::string& args, const std::string& label) {
  const fs::path dir =
      test_support::FreshRunDir("pimbo_level_scripts_" + label + "_" + std::to_string(::getpid()));
  return test_support::PlayIn(dir, "--headless --scene Gameplay " + args,
                              fs::path(PIMBO_SOURCE_DIR) / "tests" / "scripts" / script);
}

struct Heard {
  double time;
  std::string event;
  std::string sound;
};

std::vector<Heard> Sounds(const fs::path& record) {
  std::vector<Heard> sounds;
  std::ifstream file(record / "sounds.jsonl");
  for (std::string line; std::getline(file, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) sounds.push_back({j.value("time", 0.0), j.value("event", ""), j.value("sound", "")});
  }
  return sounds;
}

std::vector<std::string> Played(const std::vector<Heard>& sounds) {
  std::vector<std::string> names;
  for (const Heard& h : sounds) {
    if (h.event == "play") names.push_back(h.sound);
  }
  return names;
}

// What a passing run recorded is not needed any more; a failing one stays to be looked at.
void Forget(const ScriptRun& run) {
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

const char* const kIntroSounds[] = {"RocketLanding", "Drum", "Jump", "Hooray"};

// The layout at 4:3 and 21:9 is checked frame by frame in the scene tests; a whole run at
// each shape would only repeat that, slowly.
TEST(LevelScripts, TheFirstLevelOfAnimalsPlaysTheFullIntro) {
  ScriptRun run = PlayScript("animals_first_level_intro.script", "--theme Animals --level 0", "intro");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : {"intro_vehicle_landing.png", "intro_mascot_jump.png", "intro_walk.png",
                           "intro_happy_jump.png", "intro_card_tapped.png", "connect_the_dots.png"}) {
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  }
  EXPECT_EQ(Played(Sounds(run.record)),
            std::vector<std::string>(std::begin(kIntroSounds), std::end(kIntroSounds)));
  Forget(run);
}

TEST(LevelScripts, HomeDuringTheIntroSilencesTheRestOfIt) {
  ScriptRun run = PlayScript("home_during_intro.script", "--theme Animals --level 0 --size 1024x768", "home");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<Heard> sounds = Sounds(run.record);
  auto home = std::find_if(sounds.begin(), sounds.end(), [](const Heard& h) { return h.sound == "Button"; });
  ASSERT_NE(home, sounds.end()) << "the home button clicks";
  for (auto it = home; it != sounds.end(); ++it) {
    for (const char* intro : kIntroSounds) EXPECT_NE(it->sound, intro) << "at " << it->time;
  }
  EXPECT_NE(std::find_if(home, sounds.end(), [](const Heard& h) { return h.sound == "MainMenu"; }),
            sounds.end())
      << "the menu music starts";
  Forget(run);
}

TEST(LevelScripts, TheCatLevelPlaysFromTheIntroToTheWinScreen) {
  ScriptRun run =
      PlayScript("animals_cat_whole_level.script", "--theme Animals --level 0 --size 1280x720", "cat");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : {"level_connect_the_dots.png", "level_colouring.png", "level_jigsaw.png",
                           "level_quiz.png", "level_win_screen.png"}) {
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  }
  std::vector<std::string> played = Played(Sounds(run.record));
  EXPECT_EQ(std::count(played.begin(), played.end(), "ClearGame"), 4)
      << "each of the four minigames was finished";
  EXPECT_EQ(played.back(), "Camera") << "the win screen's photo comes last";
  Forget(run);
}

}  // namespace
