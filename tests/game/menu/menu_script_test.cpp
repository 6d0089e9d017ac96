// Plays the menu scripts of tests/scripts with the program, headless, from the start
// scene, at the three screen shapes the menu is laid out for, and checks what they recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

using ScriptRun = test_support::ProgramRun;

// Runs one script from the Start scene in a window of the given size. Script and size both go into
// the folder name, as in "pimbo_menu_first_launch_1280x720", so the three screen shapes of one
// script keep their recordings apart.
ScriptRun PlayScript(const std::string& script, const std::string& size) {
  const fs::path dir = test_support::FreshRunDir("pimbo_" + script + "_" + size);
  return test_support::PlayIn(dir, "--headless --scene Start --size " + size,
                              test_support::ScriptFile(script));
}

// Looks for "failed:" in the output as well as at the exit code, and prints the whole output if
// either is wrong. These are EXPECT checks, so the caller goes on to test its recordings even
// after a bad run.
void ExpectCleanRun(const ScriptRun& run) {
  EXPECT_EQ(run.output.find("failed:"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

class MenuScriptTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuScriptTest, FirstLaunchPlaysTheIntroThenGoesFromPlayToALevel) {
  ScriptRun run = PlayScript("menu_first_launch", GetParam());
  ExpectCleanRun(run);
  for (const char* shot :
       {"menu_intro.png", "menu_title.png", "menu_themes.png", "menu_levels.png", "menu_gameplay.png"})
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;

  std::vector<nlohmann::json> sounds = test_support::ReadJsonLines(run.record / "sounds.jsonl");
  ASSERT_FALSE(sounds.empty());
  // The 5-second clip starts with the menu, on the run's first frames.
  EXPECT_EQ(sounds.front()["sound"], "MainMenu");
  // Five seconds of clip and one second of wait before the music make 6.0; the tolerance of 0.1 s
  // is about six frames at 60 a second.
  EXPECT_NEAR(sounds.front()["time"].get<double>(), 6.0, 0.1);
  bool gameplayMusic = false;
  for (const nlohmann::json& sound : sounds) gameplayMusic |= sound["sound"] == "Gameplay";
  EXPECT_TRUE(gameplayMusic);

  std::vector<nlohmann::json> dumps = test_support::ReadJsonLines(run.record / "dump.jsonl");
  // An ASSERT, because the lines below index up to dumps[4]. Entries 0 and 2 are the same object
  // at two moments, as are 1 and 3, so a differing position proves movement.
  ASSERT_EQ(dumps.size(), 5u);
  EXPECT_NE(dumps[0]["position"], dumps[2]["position"]) << "planet1 bobs";
  EXPECT_NE(dumps[1]["position"], dumps[3]["position"]) << "the rocket drifts";
  EXPECT_EQ(dumps[4]["sprite"], "CatGrayThumb") << "a level not yet won is grey";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, MenuScriptTest,
                         ::testing::Values("1280x720", "1024x768", "2520x1080"));

TEST(MenuScripts, ATapDuringTheIntroEndsItAndTheTitleScreenAnswers) {
  ScriptRun run = PlayScript("menu_skip_intro", "1280x720");
  ExpectCleanRun(run);
  EXPECT_TRUE(fs::exists(run.record / "menu_skipped_title.png"));

  std::vector<std::string> played;
  // If the music never plays this stays at -1, which fails the check near 1.8 below.
  double musicAt = -1;
  for (const nlohmann::json& sound : test_support::ReadJsonLines(run.record / "sounds.jsonl")) {
    // Only plays are collected; other recorded events, such as a stop, would spoil the exact list
    // compared below.
    if (sound["event"] != "play") continue;
    played.push_back(sound["sound"]);
    if (sound["sound"] == "MainMenu") musicAt = sound["time"].get<double>();
  }
  EXPECT_EQ(played, (std::vector<std::string>{"MainMenu", "Button"}))
      << "the music once, then the click of the second tap only";
  // The tap came 0.8 s in; the fade starts with it and the music a second after.
  EXPECT_NEAR(musicAt, 1.8, 0.1);
}

TEST(MenuScripts, LockedThemeWithNoVideoShowsThePopupAndStaysLocked) {
  ScriptRun run = PlayScript("menu_locked_theme", "1280x720");
  ExpectCleanRun(run);
  EXPECT_TRUE(fs::exists(run.record / "menu_popup.png"));
}

TEST(MenuScripts, OfflineNoticeBlocksTheScreenUntilTheNetworkReturns) {
  ScriptRun run = PlayScript("menu_offline", "1280x720");
  ExpectCleanRun(run);
  EXPECT_TRUE(fs::exists(run.record / "menu_offline.png"));
}

}  // namespace
