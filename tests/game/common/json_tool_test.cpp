/*
 * Checks a JSON helper from text to disk. The formatter works on the text itself: it adds line
 * breaks and indents, keeps spaces that are already there and leaves the inside of strings alone.
 * Records become text and come back through the to_json and from_json functions declared beside
 * their types, and the file calls write under a data folder set for the whole process. Failures
 * arrive as an Expected with a message, so the result is tested before its value is read.
 */
#include "game/common/json_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace JVT::Common {
namespace {

struct FormatCase {
  // This becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string input;
  std::string expected;
};

class FormatJsonCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatJsonCases, IndentsAsExpected) {
  Expected<std::string> formatted = JsonTool::FormatJson(GetParam().input);
  ASSERT_TRUE(formatted) << formatted.Error();
  EXPECT_EQ(*formatted, GetParam().expected);
}

// An opening bracket adds a line break and an indent, and a closing one adds a break before
// itself, which is why empty brackets hold a line of spaces. In "a\\" the second backslash is
// itself escaped, so the quote after it closes the string; looking at just the character before
// the quote would get this wrong. In the whitespace case the original space follows the 4 of the
// indent, making 5.
INSTANTIATE_TEST_SUITE_P(
    JsonTool, FormatJsonCases,
    ::testing::Values(
        FormatCase{"EmptyObject", "{}", "{\n    \n}"}, FormatCase{"EmptyArray", "[]", "[\n    \n]"},
        FormatCase{
            "NestedMembers", R"({"a":1,"b":[1,{}]})",
            "{\n    \"a\": 1,\n    \"b\": [\n        1,\n        {\n            \n        }\n    ]\n}"},
        FormatCase{"PunctuationInsideString", R"({"k":"a{b,c:d]"})", "{\n    \"k\": \"a{b,c:d]\"\n}"},
        FormatCase{"StringEndingInEscapedBackslash", R"({"k":"a\\","n":1})",
                   "{\n    \"k\": \"a\\\\\",\n    \"n\": 1\n}"},
        FormatCase{"EscapedQuoteKeepsStringOpen", R"({"k":"say \"hi, you\"","n":1})",
                   "{\n    \"k\": \"say \\\"hi, you\\\"\",\n    \"n\": 1\n}"},
        FormatCase{"ClosingBracketInsideTopLevelString", R"("}")", R"("}")"},
        FormatCase{"ExistingWhitespaceIsKept", "{ \"a\" :1}", "{\n     \"a\" : 1\n}"}),
    [](const ::testing::TestParamInfo<FormatCase>& test) { return test.param.name; });

TEST(JsonTool, FormatJsonFailsOnClosingBracketWithoutOpener) {
  // The last bracket of these inputs comes when nothing is open. For "{}]" the depth goes 1, 0 and
  // would then drop below zero.
  for (std::string input : {"}", "{}]", "[1]]", "{\"a\":1}}"}) {
    Expected<std::string> formatted = JsonTool::FormatJson(input);
    ASSERT_FALSE(formatted) << input;
    EXPECT_NE(formatted.Error().find("without an opening bracket"), std::string::npos) << formatted.Error();
  }
}

struct Inner {
  std::string label = "inner";
  bool operator==(const Inner&) const = default;
};

void to_json(nlohmann::ordered_json& json, const Inner& inner) {
  // A list of pairs that begin with a string becomes an object, and ordered_json keeps the members
  // in the order written here.
  json = {{"label", inner.label}};
}
void from_json(const nlohmann::ordered_json& json, Inner& inner) {
  // The current member is the fallback, so a missing key leaves the default from the struct in
  // place. A key holding the wrong type throws instead of falling back.
  inner.label = json.value("label", inner.label);
}

struct Record {
  std::string name = "default";
  int count = 7;
  float scale = 1;
  bool shown = false;
  std::vector<float> weights;
  std::vector<Inner> parts;
  bool operator==(const Record&) const = default;
};

void to_json(nlohmann::ordered_json& json, const Record& r) {
  // The scale goes through ShortFloat because a float widened to double would print its extra
  // digits, 0.1 becoming 0.10000000149011612. The weights are written without it; they come out
  // longer but still read back to the same float.
  json = {{"name", r.name},   {"count", r.count},     {"scale", JsonTool::ShortFloat(r.scale)},
          {"shown", r.shown}, {"weights", r.weights}, {"parts", r.parts}};
}

void from_json(const nlohmann::ordered_json& json, Record& r) {
  r.name = json.value("name", r.name);
  r.count = json.value("count", r.count);
  r.scale = json.value("scale", r.scale);
  r.shown = json.value("shown", r.shown);
  r.weights = json.value("weights", r.weights);
  r.parts = json.value("parts", r.parts);
}

TEST(JsonTool, SerializeWritesFieldsInOrderWithDecimalPoints) {
  Record record{.name = "Ann", .count = 2, .scale = 0.1f, .shown = true, .weights = {-1.5f}, .parts = {}};
  EXPECT_EQ(JsonTool::SerializeObject(record),
            "{\n    \"name\": \"Ann\",\n    \"count\": 2,\n    \"scale\": 0.1,\n    \"shown\": true,\n"
            "    \"weights\": [\n        -1.5\n    ],\n    \"parts\": [\n        \n    ]\n}");
}

TEST(JsonTool, SerializedRecordReadsBackEqual) {
  // The name mixes quotes, backslashes, brackets and multi-byte characters to show that formatting
  // changes nothing inside a string.
  Record record{.name =
                    "quote \" backslash \\ {[,:]} \xC3\x91"
                    "and\xC3\xBA \xF0\x9F\xA6\x93",
                .count = -40,
                .scale = 0.1f,
                .shown = true,
                .weights = {1e-7f, 3.4e38f, -0.0f, 123456.789f},
                .parts = {{"a"}, {"b, c"}}};
  Expected<Record> back = JsonTool::DeserializeObject<Record>(JsonTool::SerializeObject(record));
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(*back, record);
}

TEST(JsonTool, DeserializeKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
  Expected<Record> back =
      JsonTool::DeserializeObject<Record>(R"({"count": 3, "colour": "red", "parts": [{}]})");
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(*back, (Record{.count = 3, .parts = {Inner{}}}));
}

TEST(JsonTool, DeserializeReportsTextThatIsNotTheRecord) {
  // The inputs fail at different stages: a cut-off object can't be parsed, while the array and the
  // members of the wrong type parse well but can't be read into the record. Both kinds must end up
  // as an error message.
  for (std::string text : {"", "{\"count\": ", "{\"count\": \"three\"}", "[1, 2]", "{\"parts\": 5}"}) {
    Expected<Record> back = JsonTool::DeserializeObject<Record>(text);
    ASSERT_FALSE(back) << text;
    EXPECT_FALSE(back.Error().empty());
  }
}

TEST(JsonTool, ShortFloatPrintsShortAndReadsBackExactly) {
  EXPECT_EQ(nlohmann::ordered_json(JsonTool::ShortFloat(1.0f)).dump(), "1.0");
  EXPECT_EQ(nlohmann::ordered_json(JsonTool::ShortFloat(-0.1f)).dump(), "-0.1");
  EXPECT_EQ(nlohmann::ordered_json(JsonTool::ShortFloat(123456.789f)).dump(), "123456.79");
  // JSON has no notation for NaN or infinity, so these become 0 and are the values that don't
  // survive a round trip.
  EXPECT_EQ(JsonTool::ShortFloat(std::numeric_limits<float>::quiet_NaN()), 0.0);
  EXPECT_EQ(JsonTool::ShortFloat(-std::numeric_limits<float>::infinity()), 0.0);

  // These are the edges of the format: both zeros, the smallest subnormal, the smallest normal and
  // the largest finite value. The last literal is 2^24 + 1, which a float can't hold, so it is
  // rounded to 16777216.
  std::vector<float> values{0.0f, -0.0f, 1.0f / 3.0f, 1e-45f, 1.17549435e-38f, 3.40282347e38f, 16777217.0f};
  // The fixed seed makes a failure repeatable. Random bit patterns spread over the exponents,
  // where random numbers from a range would crowd near its upper end.
  std::mt19937 bits(2024);
  while (values.size() < 50000) {
    // The generator's result type may be wider than 32 bits, and bit_cast needs both sizes to
    // match, hence the inner cast.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
    if (std::isfinite(value)) values.push_back(value);
  }
  for (float value : values) {
    const std::string text = nlohmann::ordered_json(JsonTool::ShortFloat(value)).dump();
    ASSERT_EQ(nlohmann::ordered_json::parse(text).get<float>(), value) << text;
  }
}

class JsonFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs that happen side by side out of each other's folder.
    folder = std::filesystem::temp_directory_path() /
             ("pimbo_json_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an interrupted run could still be here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    JsonTool::SetApplicationDataPath(folder.string());
  }
  void TearDown() override {
    JsonTool::SetApplicationDataPath("");
    std::filesystem::remove_all(folder);
  }
  std::string Content(const std::string& name) {
    // Binary mode returns the bytes as they are on disk, so a byte order mark or a changed line
    // ending would show up in the comparison.
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path folder;
};

TEST_F(JsonFiles, CreateThenSaveWritesWholeContentWithoutByteOrderMark) {
  // The name has a leading slash and no extension: it is appended to the data folder and ".json"
  // is added.
  ASSERT_TRUE(JsonTool::CreateJsonFile("/settings", "{\n    \"a\": \"\xC3\xA9t\xC3\xA9\"\n}"));
  EXPECT_EQ(Content("settings.json"), "{\n    \"a\": \"\xC3\xA9t\xC3\xA9\"\n}");
  // Creating an existing file replaces it. The new text is shorter on purpose, so leftovers of the
  // old content would be noticed.
  ASSERT_TRUE(JsonTool::CreateJsonFile("/settings", "{}"));
  EXPECT_EQ(Content("settings.json"), "{}");
  ASSERT_TRUE(JsonTool::SaveJson("/settings", "[]"));
  EXPECT_EQ(Content("settings.json"), "[]");
}

TEST_F(JsonFiles, FileErrorsReachTheCaller) {
  // The parent folder doesn't exist, and saving reports that instead of creating it.
  EXPECT_FALSE(JsonTool::SaveJson("/missing/folder", "{}"));
  JsonTool::SetApplicationDataPath("");
  Expected<void> unset = JsonTool::CreateJsonFile("/settings", "{}");
  ASSERT_FALSE(unset);
  EXPECT_NE(unset.Error().find("not set"), std::string::npos);
}

}  // namespace
}  // namespace JVT::Common
