// Plays each minigame through the program, as a child would, with the automation scripts
// in tests/scripts; the scripts check the steps' objects and keys themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

using ScriptRun = test_support::ProgramRun;

ScriptRun Play(const std::string& script, const std::string& args) {
  const fs::path dir =
      test_support::FreshRunDir("pimbo_minigame_" + script + "_" + std::to_string(::getpid()));
  return test_support::PlayIn(dir, "--headless --scene Gameplay --seed 1 " + args,
                              test_support::ScriptFile(script));
}

using test_support::TimesPlayed;

struct Case {
  const char* script;
  const char* args;
  std::vector<const char*> screenshots;
  // How often the minigames' own sounds play over the run: "Break" for a tapped point,
  // "Correct" for a piece home and for a right answer.
  std::vector<std::pair<const char*, int>> sounds;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.script;
}

class MinigameScripts : public ::testing::TestWithParam<Case> {};

TEST_P(MinigameScripts, PlayThrough) {
  const Case& c = GetParam();
  const ScriptRun run = Play(c.script, c.args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : c.screenshots) EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  for (const auto& [sound, times] : c.sounds) EXPECT_EQ(TimesPlayed(run.record, sound), times) << sound;
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

const char* const kCat = "--theme Animals --level 0";

INSTANTIATE_TEST_SUITE_P(
    Minigames, MinigameScripts,
    ::testing::Values(
        Case{"point_and_click",
             kCat,
             {"dots_first_point.png", "dots_two_lines.png", "dots_outline_closed.png",
              "coloring_grey_picture.png"},
             {{"Break", 8}, {"Correct", 0}}},
        Case{"coloring",
             kCat,
             {"coloring_hand_hint.png", "coloring_one_stroke.png", "jigsaw_board_shown.png"},
             {{"Break", 8}, {"Correct", 0}}},
        Case{"jigsaw",
             kCat,
             {"jigsaw_pieces_home.png", "jigsaw_scattered.png", "jigsaw_three_home.png",
              "jigsaw_complete.png"},
             {{"Correct", 4}}},
        Case{"quiz",
             kCat,
             {"quiz_question.png", "quiz_hand_over_other_answer.png", "quiz_gift_box_opens.png",
              "quiz_creature_wins.png"},
             {{"Correct", 6}}},
        Case{"quiz_wrong_answer",
             "--theme Animals --level 3",
             {"quiz_wrong_answer.png"},
             {{"Break", 10}, {"Correct", 5}}},
        Case{"quiz_ocean", "--theme Ocean --level 0", {"quiz_ocean_question.png"}, {{"Correct", 5}}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.script); });

std::vector<nlohmann::json> Dumps(const fs::path& record) {
  std::vector<nlohmann::json> dumps;
  std::ifstream file(record / "dump.jsonl");
  for (std::string line; std::getline(file, line);)
    dumps.push_back(nlohmann::json::parse(line, nullptr, false));
  return dumps;
}

bool IsHand(const nlohmann::json& dump) {
  return dump.is_object() && dump.value("path", "").ends_with("Tutorial Canvas/Pointer");
}

// The script shows the hand (a fingertip: a rectangle of no size) and then what it should touch:
// the next point, whose lower edge it taps, or the loose piece it starts dragging.
TEST(MinigameIdleHints, TheHandTouchesTheNextPointAndTheLoosePieceAndGoesWhenTouchedOrWon) {
  const ScriptRun run = Play("idle_hints_dots_jigsaw", kCat);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* shot : {"dots_hint_first_point.png", "dots_hint_back.png", "dots_hint_second_point.png",
                           "dots_hint_last_point.png", "jigsaw_hint_starts.png", "jigsaw_hint_dragging.png",
                           "jigsaw_hint_at_home.png", "jigsaw_hint_last_piece.png"}) {
    EXPECT_TRUE(fs::exists(run.record / shot)) << shot;
  }
  // Pixels: a path takes one frame's step at once, and a point's pulse starts at full size.
  constexpr float kSlack = 10;
  const std::vector<nlohmann::json> dumps = Dumps(run.record);
  std::vector<std::string> touched;
  for (size_t i = 0; i + 1 < dumps.size(); ++i) {
    if (!IsHand(dumps[i]) || IsHand(dumps[i + 1])) continue;
    const std::vector<float> hand = dumps[i].at("rect"), target = dumps[i + 1].at("rect");
    const std::string name = dumps[i + 1].value("path", "");
    EXPECT_TRUE(dumps[i].value("active", false)) << name;
    EXPECT_GE(hand[0], target[0] - kSlack) << name;
    EXPECT_LE(hand[0], target[0] + target[2] + kSlack) << name;
    EXPECT_GE(hand[1], target[1] - kSlack) << name;
    EXPECT_LE(hand[1], target[1] + target[3] + kSlack) << name;
    touched.push_back(name.substr(name.rfind('/') + 1));
  }
  EXPECT_EQ(touched, (std::vector<std::string>{"Point0", "Point1", "Point7", "Piece0", "Piece3"}));
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
