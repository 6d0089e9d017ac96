// Level stories played by the program through automation scripts, checked by their
// records: moving on to the next level, and the hints an idle child gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Plays a script of tests/scripts (with extra lines after it, if any); returns the run's folder.
fs::path PlayScript(const std::string& script, const std::string& arguments, const std::string& extra = "",
                    const std::string& runName = "") {
  fs::path dir = test_support::FreshRunDir("pimbo_story_" + (runName.empty() ? script : runName));
  fs::path scriptFile = dir / "script.txt";
  std::ofstream(scriptFile) << test_support::ReadText(test_support::ScriptFile(script)) << "\n" << extra;
  EXPECT_EQ(test_support::RunProgram("--headless " + arguments, scriptFile, dir / "record", dir / "data",
                                     dir / "out.log"),
            0)
      << "see " << dir.string() << "/out.log";
  return dir;
}

std::vector<std::string> EventNames(const fs::path& analytics) {
  std::vector<std::string> names;
  std::ifstream in(analytics);
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  return names;
}

std::string DumpedText(const fs::path& dumps, const std::string& name) {
  std::ifstream in(dumps);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["path"].get<std::string>().ends_with(name) && j["text"].is_string()) return j["text"];
  }
  return "";
}

int CountLines(const fs::path& file, const std::string& needle) {
  std::ifstream in(file);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(needle) != std::string::npos ? 1 : 0;
  return count;
}

TEST(LevelStory, TheFirstLevelReportsItsStepsInOrderAndKeepsItsKeys) {
  fs::path run = PlayScript("animals_cat_whole_level", "--scene Gameplay --theme Animals --level 0");
  std::vector<std::string> names = EventNames(run / "record" / "analytics.jsonl");
  const std::vector<std::string> expected = {
      "level_start_cat",
      "play_level_cat_session_1_1", "play_level_cat_session_1_2", "play_level_cat_session_1_3",
      "play_level_cat_session_1_4", "play_level_cat_session_1_5", "play_level_cat_session_1_6",
      "play_level_cat_session_1_7", "play_level_cat_session_1_8",
      "play_level_cat_session_1", "play_session_1",
      "play_level_cat_session_2_1", "play_level_cat_session_2", "play_session_2",
      "play_level_cat_session_3_1", "play_level_cat_session_3_2", "play_level_cat_session_3_3",
      "play_level_cat_session_3_4", "play_level_cat_session_3", "play_session_3"};
  ASSERT_GE(names.size(), expected.size() + 5);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(expected.size())), expected);
  // The quiz won: the sticker, the answer, the quiz's step and the finished session, in that order.
  auto rest = std::vector<std::string>(names.begin() + static_cast<long>(expected.size()), names.end());
  ASSERT_EQ(rest.size(), 5u);
  EXPECT_TRUE(rest[0].starts_with("get_sticker_cat"));
  EXPECT_EQ(rest[1], "answer_question_cat_correct");
  EXPECT_EQ(rest[2], "play_level_cat_session_4_1");
  EXPECT_EQ(rest[3], "play_level_cat_session_4");
  EXPECT_EQ(rest[4], "play_session_4");
  // The keys the level leaves: played, and the won sticker.
  std::string show = std::string(PIMBO_EXECUTABLE) + " data show --data-dir " + (run / "data").string() + " > " +
                     (run / "data.json").string();
  ASSERT_EQ(std::system(show.c_str()), 0);
  std::ifstream data(run / "data.json");
  nlohmann::json prefs = nlohmann::json::parse(data)["prefs"];
  EXPECT_EQ(prefs["Cat"], 1);
  int stickers = 0;
  for (auto& [key, value] : prefs.items()) stickers += key.starts_with("unlockedSticker_Cat") && value == 1;
  EXPECT_EQ(stickers, 1);
}

TEST(LevelStory, AnOceanLevelAsksBothQuestionsByTheDraw) {
  // Seeds 1 and 2 draw the two questions; the big fish is tapped each time.
  fs::path bigger = PlayScript("quiz_ocean", "--scene Gameplay --theme Ocean --level 0 --seed 1", "dump headerText\n",
                               "ocean_bigger");
  fs::path smaller = PlayScript("quiz_ocean", "--scene Gameplay --theme Ocean --level 0 --seed 2", "dump headerText\n",
                                "ocean_smaller");
  EXPECT_EQ(DumpedText(bigger / "record" / "dump.jsonl", "headerText"), "Which one is bigger?");
  EXPECT_EQ(DumpedText(smaller / "record" / "dump.jsonl", "headerText"), "Which one is smaller?");
  auto has = [](const fs::path& run, const std::string& name) {
    std::vector<std::string> names = EventNames(run / "record" / "analytics.jsonl");
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_TRUE(has(bigger, "answer_question_fish_correct"));
  EXPECT_TRUE(has(smaller, "answer_question_fish_wrong"));
}

TEST(LevelStory, NextLevelPlaysTheShortIntroAndKeepsTheMusicGoing) {
  fs::path record = PlayScript("next_level", "") / "record";
  // The gameplay music started once, when the first level was chosen; the next level kept it.
  EXPECT_EQ(CountLines(record / "sounds.jsonl", R"("event":"play","sound":"Gameplay")"), 1);
  EXPECT_EQ(CountLines(record / "analytics.jsonl", R"("name":"level_start_dog")"), 1);
  // The short intro shows no vehicle.
  std::ifstream dumps(record / "dump.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(dumps, line));
  nlohmann::json vehicle = nlohmann::json::parse(line);
  EXPECT_EQ(vehicle["alpha"], 0.0);
}

TEST(LevelStory, AnIdleChildSeesTheRubbingHandAndThePointingHand) {
  fs::path record = PlayScript("idle_hints", "--scene Gameplay --theme Animals --level 0") / "record";
  EXPECT_TRUE(fs::exists(record / "hint_colouring.png"));
  EXPECT_TRUE(fs::exists(record / "hint_quiz.png"));
  // The quiz hint points at the other right answer.
  std::ifstream dumps(record / "dump.jsonl");
  std::string line;
  nlohmann::json hand, milk;
  while (std::getline(dumps, line)) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["path"].get<std::string>().ends_with("tutorialHandImage")) hand = j;
    if (j["path"].get<std::string>().ends_with("Milk")) milk = j;
  }
  ASSERT_FALSE(hand.is_null());
  ASSERT_FALSE(milk.is_null());
  EXPECT_NEAR(hand["position"][0].get<double>(), milk["position"][0].get<double>(), 1.0);
  EXPECT_NEAR(hand["position"][1].get<double>(), milk["position"][1].get<double>(), 1.0);
}

// The last level of a theme, played through by a script made from what the level
// holds at its start: its points, and its pieces at home on the board before it is shown
// (the board then shrinks to three quarters about its centre, the screen's centre).
TEST(LevelStory, TheLastLevelOfAThemeShowsOnlyTheRestartButton) {
  const std::string level = "--scene Gameplay --theme Animals --level 7 --seed 3 --size 1280x720";
  std::string probe = "wait 0.2\ndump pointsGroup\n";
  for (int i = 0; i < 6; ++i) probe += "dump Piece" + std::to_string(i) + "\n";
  fs::path first = PlayScript("animals_last_level", level, probe, "last_level_probe");
  std::string dots, drags;
  {
    std::ifstream in(first / "record" / "dump.jsonl");
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (!j["found"].get<bool>()) continue;
      std::string path = j["path"];
      if (path.ends_with("pointsGroup")) {
        for (const auto& point : j["children"]) dots += "tap " + point.get<std::string>() + "\nwait 0.55\n";
        continue;
      }
      constexpr double kPixelsPerUnit = 72, kBoardScale = 0.75;  // 720 pixels for 10 units
      int x = static_cast<int>(640 + j["position"][0].get<double>() * kBoardScale * kPixelsPerUnit);
      int y = static_cast<int>(360 - j["position"][1].get<double>() * kBoardScale * kPixelsPerUnit);
      drags += "drag " + path.substr(path.rfind('/') + 1) + " " + std::to_string(x) + "," + std::to_string(y) +
               " 0.5\nwait 0.5\n";
    }
  }
  ASSERT_FALSE(dots.empty());
  ASSERT_FALSE(drags.empty());
  const std::string play = "wait 7\ntap introPuzzleImage\nwait 1.2\n" + dots +
                           "wait-until scratchCard 5\nwait 0.5\nrub scratchCard 3\nwait-until Piece0 5\nwait 2.5\n" +
                           drags +
                           "wait-until Leaves 12\nwait 1\ntap Leaves\nwait-until winScreenDialog 15\n"
                           "wait 4\nscreenshot last_level_win.png\ndump nextButton\ndump restartButton\n";
  fs::path last = PlayScript("animals_last_level", level, play, "last_level");
  // The next-level button never rose: it stays where the screen hid it, below the restart button.
  nlohmann::json next, restart;
  std::ifstream in(last / "record" / "dump.jsonl");
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["path"].get<std::string>().ends_with("nextButton")) next = j;
    if (j["path"].get<std::string>().ends_with("restartButton")) restart = j;
  }
  ASSERT_FALSE(next.is_null());
  ASSERT_FALSE(restart.is_null());
  EXPECT_LT(next["position"][1].get<double>(), restart["position"][1].get<double>() - 3.0);
}

}  // namespace
