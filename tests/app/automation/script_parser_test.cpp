/*
 * Feeds ScriptParser::Parse single lines from tables and compares what comes back; no command is
 * carried out. A good line yields a ScriptCommand whose fields are compared, a bad one an error
 * text. Each loop asserts which of the two it got before reading it, and adds the line to the
 * checks, so that a failure names its row.
 */
#include "app/automation/script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ScriptCommand::Kind;

// The defaults are expectations too: all four fields are compared for every row, so "drag A B"
// must leave name and text empty.
struct Parsed {
  const char* line;
  Kind kind;
  double seconds = 0;
  const char* name = "";
  const char* text = "";
};

// Rows with and without the optional number show the default: wait-until takes 30 seconds unless
// told 4. Words of a name are joined by one space however many stood between them, and expect-pref
// takes its first word as the name and keeps the rest as text.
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
  // Only two numbers make a point, so "1,2,3" is taken as an object name. The same point is
  // written with a comma after tap and with a space after tap-at.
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
    // The point is compared only where one is expected, but the name always is: a point must leave
    // it empty.
    if (c.isPoint) {
      EXPECT_EQ(command->from.point, c.point) << c.line;
    }
    EXPECT_EQ(command->from.name, c.name) << c.line;
  }
}

// Ads commands change the SDK's test knobs for one format or for all of them.
TEST(ScriptParser, ReadsAdsChangesForTheirFormats) {
  using Change = ScriptCommand::AdsChange;
  using ads_sdk::AdFormat;
  struct Case {
    const char* line;
    Change change;
    std::vector<AdFormat> formats;
    bool on = false;
    double seconds = 0;
  };
  // The word all stands for the four formats, and since vectors compare element by element, their
  // order counts as well. Rows that leave out on and seconds expect false and 0.
  const Case cases[] = {
      {"ads fill interstitial off", Change::Fill, {AdFormat::Interstitial}},
      {"ads fill app-open on", Change::Fill, {AdFormat::AppOpen}, true},
      {"ads fail-next rewarded show", Change::FailNextShow, {AdFormat::Rewarded}},
      {"ads latency all 0.5",
       Change::Latency,
       {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen},
       false,
       0.5},
  };
  for (const Case& c : cases) {
    JVT::Common::Expected<ScriptCommand> command = ScriptParser::Parse(c.line);
    ASSERT_TRUE(command) << c.line << ": " << command.Error();
    EXPECT_EQ(command->kind, Kind::Ads) << c.line;
    EXPECT_EQ(command->adsChange, c.change) << c.line;
    EXPECT_EQ(command->formats, c.formats) << c.line;
    EXPECT_EQ(command->on, c.on) << c.line;
    EXPECT_DOUBLE_EQ(command->seconds, c.seconds) << c.line;
  }
}

// Worded to follow "script line N: COMMAND: ".
TEST(ScriptParser, NamesWhatIsWrongWithALine) {
  // One text answers every malformed ads line, whether a word is missing, unknown or left over, or
  // the latency is negative.
  const std::string adsUsage =
      "takes fill KIND on|off, fail-next KIND load|show or latency KIND SECONDS, with KIND one of "
      "banner, interstitial, rewarded, app-open, all";
  // 1e999 is written like a number but is beyond the range of a double, so it is refused in the
  // same words as "soon".
  const std::pair<const char*, std::string> cases[] = {
      {"jump 3", "no such command"},
      {"wait", "needs 1 argument"},
      {"wait soon", "'soon' is not a number"},
      {"wait 1e999", "'1e999' is not a number"},
      {"tap-at 10", "needs 2 arguments"},
      {"press 3 four", "'four' is not a number"},
      {"drag A B slowly", "'slowly' is not a number"},
      {"network maybe", "takes on or off"},
      {"network", "takes on or off"},
      {"expect-pref key", "needs 2 arguments"},
      {"ads fill", adsUsage},
      {"ads fill popup on", adsUsage},
      {"ads fill banner maybe", adsUsage},
      {"ads latency banner -1", adsUsage},
      {"ads latency banner 1 2", adsUsage},
  };
  for (const auto& [line, reason] : cases) {
    JVT::Common::Expected<ScriptCommand> command = ScriptParser::Parse(line);
    ASSERT_FALSE(command) << line;
    EXPECT_EQ(command.Error(), reason) << line;
  }
}

}  // namespace
