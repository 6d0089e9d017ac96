/*
 * Runs an AnalyticsClient on a temporary folder and checks what reaches its event file, its stored
 * user properties and its listener. A test builds the client through the fixture, moves the fake
 * clock, logs events and then parses the event file back, one JSON value per line. The clock is a
 * plain number that the client reads through a callback, so event times are exact. A second client
 * on the same folder stands for the next run of the program, which is how the tests tell stored
 * data from data held in memory.
 */
#include "platform/services/analytics_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace services {
namespace {

using engine::TempFolder;

// A file that cannot be opened gives an empty list, because the first getline fails. A line that
// is not complete JSON makes parse throw, which fails the calling test, so reading the lines also
// checks that each is valid by itself.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class AnalyticsClientTest : public testing::Test {
 protected:
  // The clock callback captures the fixture, not a copy of the time, so changing `now` after the
  // client is made still sets the time of the next event.
  AnalyticsClient MakeClient() {
    return AnalyticsClient(folder.path, [this] { return now; });
  }

  // Clients are locals of the test bodies, so they are destroyed before this member.
  TempFolder folder;
  double now = 0;
};

TEST_F(AnalyticsClientTest, EventsLandAsJsonLinesWithTimeAndTypedParameters) {
  {
    // This client lives in its own block and is gone before the second one opens the same folder,
    // as at the end of a run.
    AnalyticsClient client = MakeClient();
    now = 1.5;
    // The explicit types pick what the parameter value holds: a string, an integer or a
    // floating-point number. The checks below need that difference to survive in the JSON, so 3
    // must not come back as 3.0.
    const EventParameter parameters[] = {
        {"level", std::string("Ocean 1")}, {"stars", int64_t{3}}, {"share", 0.75}};
    client.LogEvent("level_start_ocean_1", parameters);
  }
  // A later run appends to the same store.
  AnalyticsClient client = MakeClient();
  now = 2.25;
  client.LogEvent("play_session_1");

  auto lines = ReadLines(client.EventsPath());
  ASSERT_EQ(lines.size(), 2u);
  // 1.5, like 2.25 and 0.75 below, has an exact binary form, so comparing for equality is sound
  // after the trip through text.
  EXPECT_EQ(lines[0]["time"], 1.5);
  EXPECT_EQ(lines[0]["name"], "level_start_ocean_1");
  const auto& parameters = lines[0]["parameters"];
  EXPECT_TRUE(parameters["level"].is_string());
  EXPECT_EQ(parameters["level"], "Ocean 1");
  EXPECT_TRUE(parameters["stars"].is_number_integer());
  EXPECT_EQ(parameters["stars"], 3);
  EXPECT_TRUE(parameters["share"].is_number_float());
  EXPECT_EQ(parameters["share"], 0.75);
  EXPECT_EQ(lines[1]["time"], 2.25);
  EXPECT_EQ(lines[1]["name"], "play_session_1");
  // This holds for an empty object and also when the member is absent, since indexing a missing
  // key gives null and null counts as empty.
  EXPECT_TRUE(lines[1]["parameters"].empty());
}

TEST_F(AnalyticsClientTest, SwitchedOffStoresAndEchoesNothing) {
  AnalyticsClient client = MakeClient();
  std::vector<std::string> echoed;
  client.SetEventListener([&](const AnalyticsEvent& event) { echoed.push_back(event.name); });

  client.SetCollectionEnabled(false);
  client.LogEvent("while_off");
  // User properties obey the same switch as events. The check at the end runs after collection is
  // on again, so it also shows that the value was dropped and not held back for later.
  client.SetUserProperty("theme", "Animals");
  client.SetCollectionEnabled(true);
  client.LogEvent("while_on");

  auto lines = ReadLines(client.EventsPath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "while_on");
  // The listener is set before the switch goes off and is not set again, so switching off must
  // silence it without removing it.
  EXPECT_EQ(echoed, std::vector<std::string>{"while_on"});
  EXPECT_TRUE(client.UserProperties().empty());
}

TEST_F(AnalyticsClientTest, ListenerSeesEventWithItsParametersAndTime) {
  AnalyticsClient client = MakeClient();
  std::vector<AnalyticsEvent> echoed;
  // Keeps a copy of the whole event, so its parameters can be examined after LogEvent has
  // returned.
  client.SetEventListener([&](const AnalyticsEvent& event) { echoed.push_back(event); });
  now = 4;
  const EventParameter parameter[] = {{"answer", std::string("correct")}};
  client.LogEvent("answer_question", parameter);

  ASSERT_EQ(echoed.size(), 1u);
  EXPECT_EQ(echoed[0].name, "answer_question");
  EXPECT_EQ(echoed[0].time, 4);
  ASSERT_EQ(echoed[0].parameters.size(), 1u);
  // std::get throws if the value holds another type, so this checks the type as well as the text.
  EXPECT_EQ(std::get<std::string>(echoed[0].parameters[0].value), "correct");
}

TEST_F(AnalyticsClientTest, BrokenTextInContentNamesIsStoredNotThrown) {
  AnalyticsClient client = MakeClient();
  // The escape ends after e9 because p is no hex digit. In UTF-8 the byte E9 must be followed by
  // continuation bytes, and p is not one, so the text is invalid; the JSON library's default is to
  // throw when writing such text.
  const EventParameter parameter[] = {{"sticker", std::string("Cr\xe9pe")}};  // Latin-1, not UTF-8
  client.LogEvent("get_sticker_cr\xe9pe", parameter);
  auto lines = ReadLines(client.EventsPath());
  ASSERT_EQ(lines.size(), 1u);
  // The one bad byte becomes one U+FFFD replacement character, and the letters on both sides stay.
  EXPECT_EQ(lines[0]["name"], "get_sticker_cr\uFFFDpe");
}

TEST_F(AnalyticsClientTest, UserPropertiesAreKeptForTheNextRun) {
  // The temporary client is destroyed at the end of this statement, so the next one can know the
  // value only from the folder.
  MakeClient().SetUserProperty("favourite_theme", "Ocean");
  AnalyticsClient client = MakeClient();
  EXPECT_EQ(client.UserProperties().at("favourite_theme"), "Ocean");
}

TEST_F(AnalyticsClientTest, BrokenStoresAreLoggedAndSurvived) {
  // The temporary stream closes at the end of the statement, so the broken text is on disk before
  // the client is made.
  std::ofstream(folder.path / AnalyticsClient::kUserPropertiesFileName) << "{ not json";
  std::filesystem::create_directory(folder.path /
                                    AnalyticsClient::kEventsFileName);  // cannot be opened as a file
  std::vector<std::string> lines;
  // The sink is in place before the client exists, so messages logged during construction are
  // counted too.
  auto sink =
      engine::Log::AddSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });

  AnalyticsClient client = MakeClient();
  int echoed = 0;
  client.SetEventListener([&](const AnalyticsEvent&) { ++echoed; });
  client.LogEvent("first");
  client.LogEvent("second");
  engine::Log::RemoveSink(sink);

  EXPECT_TRUE(client.UserProperties().empty());
  EXPECT_EQ(echoed, 2);  // the record still hears what the store could not keep
  auto mentions = [&](std::string_view file) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(file) != l.npos; });
  };
  EXPECT_EQ(mentions(AnalyticsClient::kUserPropertiesFileName), 1);
  EXPECT_EQ(mentions(AnalyticsClient::kEventsFileName), 1)
      << "a broken store is reported once, not per event";
}

TEST_F(AnalyticsClientTest, StoreKeepsTwoFilesOfItsLimitAndTheNewestEvents) {
  // A small limit in bytes, so that a few dozen short events are enough to make the client start a
  // new file.
  constexpr uintmax_t kLimit = 400;
  int next = 0;
  // Each call is one run with a client of its own, and the limit is set again on each. `next`
  // carries on between calls, so the event times are the whole numbers 0, 1, 2 and so on without a
  // gap.
  auto logSome = [&](int count) {
    AnalyticsClient client = MakeClient();
    client.SetMaxEventsFileBytes(kLimit);
    for (int i = 0; i < count; ++i, ++next) {
      now = next;
      client.LogEvent("play_level_cat_session_" + std::to_string(next));
    }
  };
  // A later run picks up the size the file already has.
  logSome(9);
  // Nine and thirty events make 39, with times 0 to 38.
  logSome(30);

  // This client logs nothing and serves to give the two paths.
  AnalyticsClient client = MakeClient();
  ASSERT_TRUE(std::filesystem::exists(client.OlderEventsPath()));
  EXPECT_LE(std::filesystem::file_size(client.EventsPath()), kLimit);
  EXPECT_LE(std::filesystem::file_size(client.OlderEventsPath()), kLimit);
  // The older file ends where the current one begins, and the current one ends with the last event.
  auto older = ReadLines(client.OlderEventsPath()), current = ReadLines(client.EventsPath());
  ASSERT_FALSE(older.empty());
  ASSERT_FALSE(current.empty());
  // Times rise by one per event, so a difference of exactly one across the two files proves that
  // no event was lost or written twice when the file was changed over.
  EXPECT_EQ(older.back()["time"].get<double>() + 1, current.front()["time"].get<double>());
  EXPECT_EQ(current.back()["time"], next - 1);
}

}  // namespace
}  // namespace services
