#include "app/automation/script_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = ScriptCommand::Kind;

struct Parsed {
  const char* line;
  Kind kind;
  double seconds = 0;
  const char* name = "";
  const char* text = "";
};

TEST(ScriptParser, ReadsEachCommandWithItsDefaults) {
  const Parsed cases[] = {
      {"   # only a comment", Kind::Nothing},
      {"wait 1.5 # and a comment", Kind::Wait, 1.5},
      {"wait-until Quiz", Kind::WaitUntil, 30, "Quiz"},
      {"wait-until Quiz 4", Kind::WaitUntil, 4, "Quiz"},
      {"drag A B", Kind::Drag, 0.5},
      {"rub Cover", Kind::Rub, 2, "Cover"},
      {"dump Main   Camera", Kind::Dump, 0, "Main Camera"},
      {"expect-pref unlockedSticker_CatHeart 1 and more", Kind::ExpectPref, 0, "unlockedSticker_CatHeart",
       "1 and more"},
      {"expect-log content ok", Kind::ExpectLog, 0, "", "content ok"},
  };
  for (const Parsed& c : cases) {
    JVT::Common::Expected<ScriptCommand> command = ScriptParser::Parse(c.line);
    ASSERT_TRUE(command) << c.line << ": " << command.Error();
    EXPECT_EQ(command->kind, c.kind) << c.line;
    EXPECT_DOUBLE_EQ(command->seconds, c.seconds) << c.line;
    EXPECT_EQ(command->name, c.name) << c.line;
    EXPECT_EQ(command->text, c.text) << c.line;
  }
}

// Coordinates are pixels; anything else names an object looked up when the command runs.
TEST(ScriptParser, TargetsArePointsOrObjectNames) {
  struct Case {
    const char* line;
    bool isPoint;
    engine::Vec2 point;
    const char* name;
  };
  const Case cases[] = {
      {"tap 10,20", true, {10, 20}, ""},
      {"tap-at 10 20", true, {10, 20}, ""},
      {"press 3 4", true, {3, 4}, ""},
      {"move 5 6", true, {5, 6}, ""},
      {"tap Play Button", false, {}, "Play Button"},
      {"tap 1,2,3", false, {}, "1,2,3"},
      {"press Piece", false, {}, "Piece"},
  };
  for (const Case& c : cases) {
    JVT::Common::Expected<ScriptCommand> command = ScriptParser::Parse(c.line);
    ASSERT_TRUE(command) << c.line << ": " << command.Error();
    EXPECT_EQ(command->from.isPoint, c.isPoint) << c.line;
    if (c.isPoint) {
      EXPECT_EQ(command->from.point, c.point) << c.line;
    }
    EXPECT_EQ(command->from.name, c.name) << c.line;
  }
}

TEST(ScriptParser, NamesWhatIsWrongWithALine) {
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "'wait' needs 1 argument(s)"},
      {"wait soon", "'soon' is not a number"},
      {"wait 1e999", "'1e999' is not a number"},
      {"tap-at 10", "'tap-at' needs 2 argument(s)"},
      {"press 3 four", "'four' is not a number"},
      {"drag A B slowly", "'slowly' is not a number"},
      {"network maybe", "network takes on or off"},
      {"network", "network takes on or off"},
      {"expect-pref key", "'expect-pref' needs 2 argument(s)"},
  };
  for (const auto& [line, reason] : cases) {
    JVT::Common::Expected<ScriptCommand> command = ScriptParser::Parse(line);
    ASSERT_FALSE(command) << line;
    EXPECT_EQ(command.Error(), reason) << line;
  }
}

}  // namespace
