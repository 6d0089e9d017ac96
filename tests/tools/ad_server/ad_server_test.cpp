/*
 * Drives a running ad server over HTTP and checks what it leaves behind: its replies, its SQLite
 * file and the summary it prints. Tests send their requests, then stop the server, and only after
 * that open the database and look at the summary, which Stop hands over. Query reads the file on
 * its own, so stored rows and printed totals are checked against each other. Where the server must
 * refuse to start, the tests look at the exit status and the error output instead.
 */
#include <sqlite3.h>

#include "tests/tools/ad_server/ad_server_fixture.h"

namespace ad_server_test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Runs a query on the server's SQLite file and gives every row's columns as text.
std::vector<std::vector<std::string>> Query(const std::filesystem::path& db, const std::string& sql) {
  // Problems are reported with ADD_FAILURE, which marks the test as failed but lets it go on. A
  // caller that expects an empty result therefore still fails when the file could not be opened.
  std::vector<std::vector<std::string>> rows;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << db;
    // SQLite usually gives a handle even when opening fails, and it must still be closed. Closing
    // a null handle does nothing.
    sqlite3_close(handle);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  // After a failed prepare the statement stays null, so the loop is skipped and the finalize call
  // does nothing.
  if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) ADD_FAILURE() << sql;
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int k = 0; k < sqlite3_column_count(statement); ++k) {
      const unsigned char* text = sqlite3_column_text(statement, k);
      // A SQL NULL comes back as a null pointer, which must not reach std::string. The text is
      // copied because SQLite's pointer is good only until the next step.
      row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has an
  // unfinalized statement.
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return rows;
}

TEST_F(AdServerTest, EveryCommandIsAnsweredRecordedAndSummedUp) {
  StartServer();
  // The click is sent twice so that a count of 2 shows repeats being added up, not just noted
  // once.
  for (const char* command : {"token", "ad-get", "ad-impression", "ad-count", "ad-click", "ad-click"}) {
    Reply reply = Command(command);
    EXPECT_EQ(reply.status, 200) << command;
    EXPECT_EQ(reply.contentType, "application/json") << command;
    // A missing code gives null here, and null, like the string "200", does not equal the number
    // 200.
    EXPECT_EQ(reply.Json().value("code", json()), 200) << command << ": " << reply.body;
  }
  // A second device registers with a record that changed: the newer record is kept.
  ordered_json later = DeviceRecord("device-second");
  later["country_code"] = "FR";
  // Both posts carry the same device id, so they must end in one row with two registrations, not
  // in two rows.
  ASSERT_EQ(Post(CommandUrl("token"), later.dump()).status, 200);
  later["fb_token"] = "a newer push token";
  ASSERT_EQ(Post(CommandUrl("token"), later.dump()).status, 200);

  std::string printed;
  ASSERT_EQ(server.Stop(&printed), 0);
  ordered_json record = DeviceRecord();
  std::string columns;
  // The column list is built from the record's own member names. Since ordered_json keeps
  // insertion order, column k of a row belongs to member k, and registrations comes after the
  // last.
  for (const auto& [name, value] : record.items()) columns += (columns.empty() ? "" : ", ") + name;
  auto devices = Query(db, "SELECT " + columns + ", registrations FROM devices ORDER BY device_id");
  // An assertion, because the rows are indexed below. In text order "device-0123456789" comes
  // before "device-second", so row 0 is the first device.
  ASSERT_EQ(devices.size(), 2u);
  size_t k = 0;
  for (const auto& [name, value] : record.items())
    EXPECT_EQ(devices[0][k++], value.get<std::string>()) << name;
  EXPECT_EQ(devices[1][2], "FR");
  // These fixed indexes count DeviceRecord's members in order, so they shift when a member is
  // added or removed before them.
  EXPECT_EQ(devices[1][13], "a newer push token");
  EXPECT_EQ(devices[1][15], "2");
  // Only the first device is counted, so token shows 1 here although three token requests were
  // answered in all.
  EXPECT_EQ(
      Query(db,
            "SELECT command, COUNT(*) FROM requests WHERE status = 200 AND device_id = "
            "'device-0123456789' GROUP BY command ORDER BY command"),
      (std::vector<std::vector<std::string>>{
          {"ad-click", "2"}, {"ad-count", "1"}, {"ad-get", "1"}, {"ad-impression", "1"}, {"token", "1"}}));

  // The first number counts answered requests: one token from the loop and two from the second
  // device make 3. The second number counts refused ones.
  EXPECT_NE(printed.find("token          3 / 0"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ad-click       2 / 0"), std::string::npos) << printed;
  // Device ids and push tokens may be stored in the database but must not show up in the summary
  // or the error output.
  for (const char* secret : {"device-0123456789", "push-token-abcdef", "device-second", "newer push"}) {
    EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
    EXPECT_EQ(ErrorsPrinted().find(secret), std::string::npos) << secret;
  }
  // The summary command reads the same file without serving.
  ServerProcess summary;
  // The error output goes to a file of its own, apart from the first server's.
  summary.Start({"--summary", "--db", db}, folder.path / "summary_errors.txt");
  std::string again;
  EXPECT_EQ(summary.Finish(&again), 0);
  // The server's output has one line ahead of the summary, so the comparison starts after the
  // first line break.
  EXPECT_EQ(again, printed.substr(printed.find('\n') + 1));
}

TEST_F(AdServerTest, TheAdListPointsBackAtTheServerInTheListOrder) {
  StartServer();
  ordered_json list = Command("ad-get").Json();
  ASSERT_TRUE(list.is_object());
  EXPECT_EQ(list["ad_count"], 5);
  ASSERT_EQ(list["data"].size(), 2u);
  const ordered_json& first = list["data"][0];
  std::vector<std::string> members;
  for (const auto& [name, value] : first.items()) members.push_back(name);
  // The comparison covers the order of the members as well as their names, because ordered_json
  // keeps them as they were sent.
  EXPECT_EQ(members, (std::vector<std::string>{"id", "ad_game_store_id", "icon", "title", "short",
                                               "video_url", "website", "banner", "install_url"}));
  EXPECT_EQ(first["id"], 1);
  EXPECT_EQ(first["ad_game_store_id"], 201);
  EXPECT_EQ(first["title"], "Pimbo Animals");
  EXPECT_EQ(first["icon"], server.Url("/creatives/animals_icon.png"));
  EXPECT_EQ(first["video_url"], server.Url("/creatives/animals_video.mp4"));
  EXPECT_EQ(list["data"][1]["banner"], server.Url("/creatives/ocean_banner.png"));

  // The addresses are taken from the reply as a client would, so this also shows that the listed
  // links lead to the right bytes.
  Reply icon = Get(first["icon"]);
  EXPECT_EQ(icon.status, 200);
  EXPECT_EQ(icon.contentType, "image/png");
  EXPECT_EQ(icon.body, iconBytes);
  Reply video = Get(first["video_url"]);
  EXPECT_EQ(video.contentType, "video/mp4");
  EXPECT_EQ(video.body, videoBytes);
  // The store link counts the visit on the way to the store page.
  Reply link = Get(first["install_url"]);
  EXPECT_EQ(link.status, 302);
  EXPECT_EQ(link.location, "https://store.example.invalid/animals");
  // The list file sits in the creatives folder but must not be served, neither by its plain name
  // nor by a path that leaves the folder and comes back through encoded slashes.
  EXPECT_EQ(Get(server.Url("/creatives/ads.json")).status, 404);
  EXPECT_EQ(Get(server.Url("/creatives/..%2Fcreatives%2Fads.json")).status, 404);
  EXPECT_EQ(Get(server.Url("/go/99")).status, 404);

  std::string printed;
  ASSERT_EQ(server.Stop(&printed), 0);
  // Only what was fetched has a row: the banner was listed but not requested, and the 404 replies
  // above add nothing.
  EXPECT_EQ(
      Query(db, "SELECT ad_id, kind, count FROM ad_traffic ORDER BY ad_id, kind"),
      (std::vector<std::vector<std::string>>{{"1", "icon", "1"}, {"1", "link", "1"}, {"1", "video", "1"}}));
  EXPECT_NE(printed.find("Pimbo Animals            1 / 0 / 1, 1"), std::string::npos) << printed;
}

TEST_F(AdServerTest, RefusesAWrongTokenAndABadBody) {
  StartServer();
  struct Case {
    const char* what;
    std::string url;
    std::string body;
    long status;
  };
  ordered_json missingMember = DeviceRecord();
  missingMember.erase("fb_topic");
  ordered_json numberMember = DeviceRecord();
  numberMember["game_store_id"] = 101;
  // The prefix case makes sure the whole token is compared, not just its start. The tokens are
  // wrong in four cases, the bodies in three, and the last case has a good token and body but no
  // such command.
  const Case cases[] = {
      {"wrong token", CommandUrl("token", "not-the-token"), DeviceRecord().dump(), 401},
      {"token prefix", CommandUrl("token", std::string(kToken).substr(0, 4)), DeviceRecord().dump(), 401},
      {"empty token", CommandUrl("ad-get", ""), DeviceRecord().dump(), 401},
      {"no token", server.Url("/api/v1/ad-get/"), DeviceRecord().dump(), 401},
      {"not JSON", CommandUrl("token"), "device_id=1", 400},
      {"a member missing", CommandUrl("token"), missingMember.dump(), 400},
      {"a member not a string", CommandUrl("token"), numberMember.dump(), 400},
      {"unknown command", CommandUrl("ad-skip"), DeviceRecord().dump(), 404},
  };
  for (const Case& c : cases) {
    Reply reply = Post(c.url, c.body);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.Json().value("code", json()), c.status) << c.what << ": " << reply.body;
  }
  // Refused before it is read: a device record is a few hundred bytes.
  EXPECT_EQ(Post(CommandUrl("token"), std::string(1 << 20, ' ')).status, 413);
  std::string printed;
  ASSERT_EQ(server.Stop(&printed), 0);
  EXPECT_TRUE(Query(db, "SELECT * FROM devices").empty());
  // Seven of the nine posts leave a row: three bad bodies and four bad tokens. The unknown command
  // and the oversized body leave none.
  EXPECT_EQ(Query(db, "SELECT status, COUNT(*) FROM requests GROUP BY status ORDER BY status"),
            (std::vector<std::vector<std::string>>{{"400", "3"}, {"401", "4"}}));
  // Five refused token requests: two with a bad token and three with a bad body. The oversized one
  // is not counted.
  EXPECT_NE(printed.find("token          0 / 5"), std::string::npos) << printed;
}

TEST_F(AdServerTest, GeolocationAnswersTheConfiguredPlace) {
  StartServer({"--country", "VN", "--region", "HN"});
  Reply reply = Get(server.Url("/json/"));
  ordered_json place = reply.Json();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(place.value("countryCode", ""), "VN");
  EXPECT_EQ(place.value("region", ""), "HN");
  EXPECT_EQ(place.value("query", ""), "127.0.0.1");
}

TEST_F(AdServerTest, TakesItsSettingsFromAConfigFile) {
  // Port 0 asks the system for any free port, so the test does not depend on a fixed one.
  folder.Write("server.conf", "port = 0\ntoken = \"from-the-file\"\ncert = \"" +
                                  certificates.certFile.string() + "\"\nkey = \"" +
                                  certificates.keyFile.string() + "\"\ncreatives = \"" + creatives.string() +
                                  "\"\ndb = \"" + db.string() + "\"\n");
  // Start is called directly, with the config path as the only setting, so each value must come
  // from the file.
  ASSERT_TRUE(server.Start({"--config", folder.path / "server.conf"}, folder.path / "stderr.txt"))
      << ErrorsPrinted();
  EXPECT_EQ(Post(CommandUrl("token", "from-the-file"), DeviceRecord().dump()).status, 200);
  // Command sends the fixture's own token, which the file has replaced, so it must be refused.
  EXPECT_EQ(Command("token").status, 401);
}

TEST_F(AdServerTest, RefusesABrokenCreativesFolder) {
  struct Case {
    const char* what;
    std::function<void(ordered_json&)> breakIt;
    const char* named;
  };
  // Each case damages one thing in a good list and gives a word the error must contain. The large
  // id is 2 to the 33rd, 8,589,934,592, which does not fit in 32 bits; the shift is done on a long
  // long because an int could not hold it.
  const Case cases[] = {
      {"a missing file", [](ordered_json& l) { l["ads"][1]["video"] = "gone.mp4"; }, "gone.mp4"},
      {"a file outside", [](ordered_json& l) { l["ads"][0]["icon"] = "../received.db"; }, "../received.db"},
      {"a video that is no MP4", [](ordered_json& l) { l["ads"][0]["video"] = "animals_icon.png"; }, ".mp4"},
      {"an id used twice", [](ordered_json& l) { l["ads"][1]["id"] = 1; }, "used twice"},
      {"an id too large", [](ordered_json& l) { l["ads"][1]["id"] = 1ll << 33; }, "32-bit"},
      {"no ad_count", [](ordered_json& l) { l.erase("ad_count"); }, "ad_count"},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh list, so damage from an earlier case does not carry over.
    ordered_json list = AdList();
    c.breakIt(list);
    folder.Write("creatives/ads.json", list.dump());
    ServerProcess refused;
    EXPECT_FALSE(refused.Start(Arguments(), folder.path / "stderr.txt")) << c.what;
    std::string printed;
    // A refused start must end the process with status 2, unlike the 0 of a normal stop.
    EXPECT_EQ(refused.Finish(&printed), 2) << c.what;
    EXPECT_NE(ErrorsPrinted().find(c.named), std::string::npos) << c.what << ": " << ErrorsPrinted();
  }
}

}  // namespace
}  // namespace ad_server_test
