// Plays the parents' area scripts of tests/scripts with the program, headless, from the
// start scene, and checks what they recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

/// "play Button", "pause MainMenu"... as the record heard them.
std::vector<std::string> Heard(const fs::path& record) {
  std::vector<std::string> heard;
  // The order of the file's lines is kept, so the tests can compare whole sequences: an event
  // "play" with the sound "Button" becomes "play Button".
  for (const nlohmann::json& sound : test_support::ReadJsonLines(record / "sounds.jsonl"))
    heard.push_back(sound["event"].get<std::string>() + " " + sound["sound"].get<std::string>());
  return heard;
}

// Returns the program's exit code. The recording and the output text are named after the record,
// but dir/data is the same for every play in one folder, which is how a second play finds the
// settings the first one stored.
int Play(const fs::path& dir, const std::string& script, const std::string& record, const std::string& size) {
  return test_support::RunProgram("--headless --scene Start --size " + size, test_support::ScriptFile(script),
                                  dir / record, dir / "data", dir / (record + ".txt"));
}

// The parameter is the window size as text. It is passed on to --size as it stands and also ends
// the run folder's name, so the two cases do not share a folder.
class ParentsGateScript : public ::testing::TestWithParam<const char*> {};

TEST_P(ParentsGateScript, OnlyAHeldGearAndTheRightAnswerOpenTheParentsArea) {
  const fs::path dir = test_support::FreshRunDir(std::string("pimbo_parents_gate_") + GetParam());
  ASSERT_EQ(Play(dir, "parents_gate", "record", GetParam()), 0) << test_support::ReadText(dir / "record.txt");
  for (const char* shot : {"parents_gear_held.png", "parents_gate.png", "parents_panel.png",
                           "parents_about.png", "parents_confirm.png"})
    EXPECT_TRUE(fs::exists(dir / "record" / shot)) << shot;
  // The whole list is compared, so one extra click from the gear or the gate would fail it.
  EXPECT_EQ(Heard(dir / "record"),
            (std::vector<std::string>{"play MainMenu", "play Button", "stop MainMenu"}))
      << "the music, the play button at the end, the music stopped as the program ends: the gear, the gate "
         "and the area are silent";
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, ParentsGateScript, ::testing::Values("1280x720", "800x600"));

TEST(ParentsSwitchScripts, EachSwitchTakesEffectAtOnceAndIsKeptForTheNextStart) {
  const fs::path dir = test_support::FreshRunDir("pimbo_parents_switches");
  ASSERT_EQ(Play(dir, "parents_switches", "first", "1280x720"), 0)
      << test_support::ReadText(dir / "first.txt");
  EXPECT_EQ(Heard(dir / "first"), (std::vector<std::string>{"play MainMenu", "pause MainMenu"}))
      << "the music goes quiet when switched off; no click is heard after the effects are, nor the "
         "music's stop as the program ends";

  // Has to come after the first play and in the same folder, because it starts from the switches
  // that play left in dir/data. Its own record name keeps the first recording as it was.
  ASSERT_EQ(Play(dir, "parents_switches_kept", "second", "1280x720"), 0)
      << test_support::ReadText(dir / "second.txt");
  std::vector<std::string> shown;
  // One text for each dump, in the order the script asks for them; the expected list below depends
  // on that order.
  for (const nlohmann::json& dump : test_support::ReadJsonLines(dir / "second" / "dump.jsonl"))
    shown.push_back(dump["text"]);
  EXPECT_EQ(shown, (std::vector<std::string>{"Off", "Off", "On", "Off"}))
      << "sound effects, music, every theme, ask for the internet";
  EXPECT_EQ(Heard(dir / "second"),
            (std::vector<std::string>{"resume MainMenu", "play Button", "stop MainMenu"}))
      << "silent from the start; the music comes back where it is, then the play button's click";
}

}  // namespace
