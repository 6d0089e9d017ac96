/*
 * Checks what the log makes of colour tags in its text. The parameterised cases pair a tagged
 * string with its plain form and its form in terminal escape codes. The last test sends lines
 * through the log and compares what reaches standard error with what a sink receives.
 */
#include "platform/engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct TaggedText {
  const char* text;
  const char* plain;
  const char* terminal;
};

class LogColorTagsTest : public testing::TestWithParam<TaggedText> {};

TEST_P(LogColorTagsTest, AreStrippedForFilesAndTurnedIntoTerminalColours) {
  EXPECT_EQ(Log::PlainText(GetParam().text), GetParam().plain);
  EXPECT_EQ(Log::TerminalText(GetParam().text), GetParam().terminal);
}

// Red becomes code 31, and a hex colour is split into bytes: FFCC00 gives 255;204;0. An unknown
// name still counts as a tag and gives 39, the default colour. In the last case the lone closing
// tag is dropped, leaving two spaces, while the unfinished opening tag is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, LogColorTagsTest,
    testing::Values(
        TaggedText{"<color=yellow>GA log:</color> level_start", "GA log: level_start",
                   "\033[33mGA log:\033[0m level_start"},
        TaggedText{"<color=red>Ads log [zup_ads]:</color> no video", "Ads log [zup_ads]: no video",
                   "\033[31mAds log [zup_ads]:\033[0m no video"},
        TaggedText{"<color=#FFCC00>Well done</color>", "Well done", "\033[38;2;255;204;0mWell done\033[0m"},
        // A tag inside another goes back to the outer colour, and one left open is closed.
        TaggedText{"<color=green>a <color=blue>b</color> c", "a b c", "\033[32ma \033[34mb\033[32m c\033[0m"},
        TaggedText{"<color=sparkly>odd</color>", "odd", "\033[39modd\033[0m"},
        // What only looks like a tag stays as written.
        TaggedText{"x < y, <b>bold</b>, </color> alone, <color=red", "x < y, <b>bold</b>,  alone, <color=red",
                   "x < y, <b>bold</b>,  alone, <color=red"}));

TEST(LogTest, ConsoleGetsPlainTextAtItsLevelAndSinksGetEverythingAsGiven) {
  std::vector<std::string> seen;
  Log::SinkId sink = Log::AddSink([&](LogLevel, std::string_view text) { seen.emplace_back(text); });
  // This hides the Debug line from the console only; the sink still gets it.
  Log::SetConsoleLevel(LogLevel::Warning);
  testing::internal::CaptureStderr();
  Log::Debug("<color=yellow>GA log:</color> quiet");
  Log::Warning("<color=red>Ads log [Banner]:</color> no fill");
  const std::string console = testing::internal::GetCapturedStderr();
  // The level and the sink outlast the test unless undone, and the sink's lambda refers to the
  // local vector.
  Log::SetConsoleLevel(LogLevel::Debug);
  Log::RemoveSink(sink);

  // The captured stream is a file, not a terminal.
  EXPECT_EQ(console, "WARNING Ads log [Banner]: no fill\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"<color=yellow>GA log:</color> quiet",
                                            "<color=red>Ads log [Banner]:</color> no fill"}));
}

}  // namespace
}  // namespace engine
