// Level stories played by the program through automation scripts, checked by their
// records: moving on to the next level, and the hints an idle child gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

fs::path PlayScript(const std::string& script, const std::string& arguments) {
  fs::path dir = fs::temp_directory_path() / ("pimbo_story_" + script);
  fs::remove_all(dir);
  std::string command = std::string(PIMBO_EXECUTABLE) + " --headless " + arguments + " --script " PIMBO_SOURCE_DIR
                        "/tests/scripts/" + script + ".script --record " + (dir / "record").string() +
                        " --data-dir " + (dir / "data").string() + " > " + dir.string() + ".log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "see " << dir.string() << ".log";
  return dir / "record";
}

int CountLines(const fs::path& file, const std::string& needle) {
  std::ifstream in(file);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(needle) != std::string::npos ? 1 : 0;
  return count;
}

TEST(LevelStory, NextLevelPlaysTheShortIntroAndKeepsTheMusicGoing) {
  fs::path record = PlayScript("next_level", "");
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
  fs::path record = PlayScript("idle_hints", "--scene Gameplay --theme Animals --level 0");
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

}  // namespace
