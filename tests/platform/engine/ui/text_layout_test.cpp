/*
 * Tests TextLayout in the order text passes through it: ParseRuns cuts a source string into
 * coloured runs, LayOut breaks the runs into lines of pieces, and LineX and Place align the lines
 * and the whole block. Two tables of named cases cover parsing and wrapping, and single tests
 * cover the rest. Widths come from a measuring function passed to LayOut, so no font is needed and
 * each expected number can be worked out from the text.
 */
#include "platform/engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Every byte is 10 pixels wide, spaces too: widths read straight off the text.
int TenPerByte(const std::string& text) {
  return static_cast<int>(text.size()) * 10;
}

const Color kRed{1, 0, 0, 1};
// The alpha is hex 80, 128 of 255, so it matches the colour parsed from #00ff0080.
const Color kHalfGreen{0, 1, 0, 128.0f / 255};

struct RunCase {
  const char* name;
  std::string source;
  bool rich;
  std::vector<TextRun> expected;
  // GoogleTest finds PrintTo by overload and shows the case's name in its messages instead of the
  // struct's bytes.
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class ParseRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(ParseRunsTest, SplitsAtColourTagsAndKeepsEverythingElse) {
  const RunCase& c = GetParam();
  std::vector<TextRun> runs = TextLayout::ParseRuns(c.source, c.rich);
  // Has to be an ASSERT: the loop indexes both lists by the same i.
  ASSERT_EQ(runs.size(), c.expected.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.expected[i].text) << "run " << i;
    EXPECT_EQ(runs[i].hasColor, c.expected[i].hasColor) << "run " << i;
    // An uncoloured run takes its colour later, from the default given to LayOut, so its color
    // field is not compared.
    if (c.expected[i].hasColor) {
      EXPECT_EQ(runs[i].color, c.expected[i].color) << "run " << i;
    }
  }
}

// Tags nest: in NestedWithHexAlpha the first close returns from half green to red for "d", and the
// second leaves "e" without a colour. Whatever is not a valid colour tag stays in the text as
// written. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRunsTest,
    ::testing::Values(
        RunCase{"Plain", "plain words", true, {{"plain words"}}},
        RunCase{"NamedColour", "<color=red>GA log:</color> ok", true, {{"GA log:", true, kRed}, {" ok"}}},
        RunCase{"NestedWithHexAlpha",
                "a<color=red>b<color=#00ff0080>c</color>d</color>e",
                true,
                {{"a"}, {"b", true, kRed}, {"c", true, kHalfGreen}, {"d", true, kRed}, {"e"}}},
        RunCase{"UnclosedTagColoursToTheEnd", "<color=red>x", true, {{"x", true, kRed}}},
        RunCase{"UnknownTagStays", "<b>x</b>", true, {{"<b>x</b>"}}},
        RunCase{"CloseWithoutOpenStays", "x</color>", true, {{"x</color>"}}},
        RunCase{"BadHexStays", "<color=#12345z>y", true, {{"<color=#12345z>y"}}},
        RunCase{"LoneAngleBracketStays", "a < b", true, {{"a < b"}}},
        RunCase{"NotRich", "<color=red>x</color>", false, {{"<color=red>x</color>"}}}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

TEST(TextLayoutTest, PlainTextDropsOnlyTheTags) {
  EXPECT_EQ(TextLayout::PlainText("<color=yellow>3</color> of <b>5</b>", true), "3 of <b>5</b>");
}

// One string to lay out at wrapWidth pixels, where 0 turns wrapping off. The entries of lines and
// widths go together by index.
struct LayoutCase {
  const char* name;
  std::string text;
  int wrapWidth;
  std::vector<std::string> lines;
  std::vector<int> widths;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class LayOutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayOutTest, PutsWordsOnLines) {
  const LayoutCase& c = GetParam();
  TextLayout layout =
      TextLayout::LayOut(TextLayout::ParseRuns(c.text, true), Color::White(), c.wrapWidth, TenPerByte);
  std::vector<std::string> lines;
  std::vector<int> widths;
  for (const TextLine& line : layout.lines) {
    std::string joined;
    // Joined again so that the cases depend only on where lines break, not on how a line is cut
    // into pieces.
    for (const TextPiece& piece : line.pieces) joined += piece.text;
    lines.push_back(joined);
    widths.push_back(line.width);
  }
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(widths, c.widths);
}

// At 10 pixels a byte, adding " cc" to "aa bb" would make 80, over the 50 allowed. A single word
// wider than the limit overflows instead of being cut, and an empty line between two newlines is
// kept with width 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayOutTest,
    ::testing::Values(
        // "aa bb" is exactly the width and stays; the space after it goes with the break.
        LayoutCase{"WrapsAtTheWidth", "aa bb cc", 50, {"aa bb", "cc"}, {50, 20}},
        LayoutCase{"LongWordStaysWhole", "abcdefgh ij", 50, {"abcdefgh", "ij"}, {80, 20}},
        LayoutCase{"NoWrapWidthOneLine", "aa bb cc dd", 0, {"aa bb cc dd"}, {110}},
        LayoutCase{"NewlinesBreakEvenUnwrapped", "a\n\nb", 0, {"a", "", "b"}, {10, 0, 10}},
        LayoutCase{"LeadingSpacesDropped", "  a", 50, {"a"}, {10}},
        LayoutCase{"TagsTakeNoRoom", "<color=red>aa</color> bb", 50, {"aa bb"}, {50}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

// Half green is the default here, so a piece that had lost its run's colour could not pass for the
// red one. The run "a " gives the first two pieces and "b" the third.
TEST(TextLayoutTest, PiecesCarryTheirRunsColour) {
  TextLayout layout =
      TextLayout::LayOut(TextLayout::ParseRuns("a <color=red>b</color>", true), kHalfGreen, 0, TenPerByte);
  ASSERT_EQ(layout.lines.size(), 1u);
  const std::vector<TextPiece>& pieces = layout.lines[0].pieces;
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].color, kHalfGreen);
  EXPECT_EQ(pieces[2].color, kRed);
}

// The block is as wide as "abcd", 40, and "ab" takes 20. The 20 left over give an x of 0 on the
// left, 10 centred and 20 on the right.
TEST(TextLayoutTest, LinesAlignInsideTheWidestAndTheBlockInsideTheRect) {
  TextLayout layout =
      TextLayout::LayOut(TextLayout::ParseRuns("abcd\nab", true), Color::White(), 0, TenPerByte);
  ASSERT_EQ(layout.Width(), 40);
  const TextLine& shortLine = layout.lines[1];
  EXPECT_EQ(layout.LineX(shortLine, TextAnchor::LowerLeft), 0);
  EXPECT_EQ(layout.LineX(shortLine, TextAnchor::MiddleCenter), 10);
  EXPECT_EQ(layout.LineX(shortLine, TextAnchor::UpperRight), 20);

  const Rect rect{0, 0, 100, 50};
  // Here y grows upwards, so the upper anchor gives 50 - 10 = 40 and the lower one 0. Centring
  // halves the space left: (100 - 40) / 2 = 30 and (50 - 10) / 2 = 20.
  EXPECT_EQ(TextLayout::Place(rect, 40, 10, TextAnchor::UpperLeft), (Rect{0, 40, 40, 10}));
  EXPECT_EQ(TextLayout::Place(rect, 40, 10, TextAnchor::MiddleCenter), (Rect{30, 20, 40, 10}));
  EXPECT_EQ(TextLayout::Place(rect, 40, 10, TextAnchor::LowerRight), (Rect{60, 0, 40, 10}));
  EXPECT_EQ(TextLayout{}.Width(), 1) << "an empty block is still one pixel wide";
}

}  // namespace
}  // namespace engine
