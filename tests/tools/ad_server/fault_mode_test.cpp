/*
 * Starts the ad server once for each fault it can be told to show and checks what a client then
 * receives. The table kCases pairs command-line arguments with a check, and one parameterized test
 * starts the server with the arguments, runs the check on itself and stops the server. Adding a
 * fault therefore means adding a table entry, not a test body. A plain test at the end covers a
 * fault name the server does not know.
 */
#include <functional>

#include "tests/tools/ad_server/ad_server_fixture.h"

namespace ad_server_test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

struct FaultCase {
  const char* name;
  std::vector<std::string> arguments;
  /// Looks at what the client meets in this mode.
  std::function<void(AdServerTest&)> check;
};

// GoogleTest finds this by its name and uses it to print the parameter in its messages; otherwise
// it would fall back to dumping the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

class FaultModeTest : public AdServerTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultModeTest, TheClientMeetsTheFault) {
  std::vector<std::string> arguments = GetParam().arguments;
  StartServer(arguments);
  // The check gets the fixture itself, so the lambdas in the table can use its requests and
  // server, although they are not members.
  GetParam().check(*this);
  std::string printed;
  // This holds for every fault, including a stalled reply that is still waiting.
  EXPECT_EQ(server.Stop(&printed), 0) << "the server did not stop cleanly";
}

// Every check also shows what the fault leaves alone, so a fault cannot leak into other replies.
const FaultCase kCases[] = {
    {"NotJson",
     {"--fault", "not-json"},
     [](AdServerTest& t) {
       Reply reply = t.Command("token");
       EXPECT_EQ(reply.status, 200);
       // The parser reports broken text as a discarded value, so the test can ask for it without
       // catching an exception.
       EXPECT_TRUE(reply.Json().is_discarded()) << reply.body;
       // Without --fault-on, the geolocation reply stays whole.
       EXPECT_EQ(t.Get(t.server.Url("/json/")).Json().value("countryCode", ""), "GB");
     }},
    {"CodeString",
     {"--fault", "code-string"},
     [](AdServerTest& t) {
       ordered_json list = t.Command("ad-get").Json();
       // The code must be the JSON string "200"; the number 200 would not compare equal to it.
       EXPECT_EQ(list.value("code", json()), "200");
       EXPECT_EQ(list["data"].size(), 2u);
       EXPECT_EQ(t.Command("ad-click").Json().value("code", json()), "200");
     }},
    {"Code401",
     {"--fault", "code-401"},
     [](AdServerTest& t) {
       Reply reply = t.Command("ad-get");
       // The HTTP status stays 200 and only the code in the body says 401, so a client that looks
       // at the status alone would miss it.
       EXPECT_EQ(reply.status, 200);
       EXPECT_EQ(reply.Json().value("code", json()), 401);
       EXPECT_FALSE(reply.Json().contains("data"));
     }},
    {"Http500",
     {"--fault", "http-500"},
     [](AdServerTest& t) {
       EXPECT_EQ(t.Command("token").status, 500);
       EXPECT_EQ(t.Command("ad-impression").status, 500);
       EXPECT_EQ(t.Get(t.server.Url("/creatives/animals_icon.png")).status, 200);
     }},
    {"Http500OnTheAdListAlone",
     {"--fault", "http-500", "--fault-on", "ad-get"},
     [](AdServerTest& t) {
       // The --fault-on option narrows the fault to one command; in the case above the token
       // command got the 500 too.
       EXPECT_EQ(t.Command("token").status, 200);
       EXPECT_EQ(t.Command("ad-get").status, 500);
     }},
    {"GeolocationNotJson",
     {"--fault", "not-json", "--fault-on", "geo"},
     [](AdServerTest& t) {
       EXPECT_TRUE(t.Get(t.server.Url("/json/")).Json().is_discarded());
       EXPECT_EQ(t.Command("token").Json().value("code", json()), 200);
     }},
    {"HugeBody",
     {"--fault", "huge-body"},
     [](AdServerTest& t) {
       Reply reply = t.Command("ad-get");
       EXPECT_EQ(reply.status, 200);
       // 20 shifted left by 20 bits is 20,971,520 bytes, or 20 MiB.
       EXPECT_GE(reply.body.size(), 20u << 20);
       // Still a well-formed list: only its size is wrong.
       EXPECT_EQ(reply.Json().value("code", json()), 200);
       EXPECT_EQ(reply.Json()["data"].size(), 2u);
     }},
    {"Stall",
     {"--fault", "stall", "--stall-seconds", "600"},
     [](AdServerTest& t) {
       // The request gives up long before the 600 seconds of the stall are over, so the timeout is
       // the client's.
       Reply reply = t.Post(t.CommandUrl("token"), DeviceRecord().dump(), 300);
       EXPECT_EQ(reply.result, CURLE_OPERATION_TIMEDOUT);
       // The status stays 0 because not even a status line arrived.
       EXPECT_EQ(reply.status, 0);
       EXPECT_EQ(t.Get(t.server.Url("/creatives/animals_icon.png")).status, 200);
       // The stalled reply is still held when the test stops the server: stopping lets it go.
     }},
    {"StallThenTheReply",
     {"--fault", "stall", "--stall-seconds", "0.5"},
     [](AdServerTest& t) { EXPECT_EQ(t.Command("ad-get").Json()["data"].size(), 2u); }},
    {"TruncatedPng",
     {"--fault", "truncated-png"},
     [](AdServerTest& t) {
       Reply icon = t.Get(t.server.Url("/creatives/ocean_icon.png"));
       EXPECT_EQ(icon.status, 200);
       // Half is rounded down, and the bytes that do arrive must be the true start of the file,
       // not other data of that length.
       EXPECT_EQ(icon.body, t.iconBytes.substr(0, t.iconBytes.size() / 2));
       EXPECT_EQ(t.Get(t.server.Url("/creatives/animals_banner.png")).body.size(), t.iconBytes.size() / 2);
       // Videos are served whole here; the next case is the reverse.
       EXPECT_EQ(t.Get(t.server.Url("/creatives/ocean_video.mp4")).body, t.videoBytes);
     }},
    {"TruncatedMp4",
     {"--fault", "truncated-mp4"},
     [](AdServerTest& t) {
       EXPECT_EQ(t.Get(t.server.Url("/creatives/ocean_video.mp4")).body,
                 t.videoBytes.substr(0, t.videoBytes.size() / 2));
       EXPECT_EQ(t.Get(t.server.Url("/creatives/ocean_icon.png")).body, t.iconBytes);
     }},
    {"ZeroAds",
     {"--fault", "zero-ads"},
     [](AdServerTest& t) {
       ordered_json list = t.Command("ad-get").Json();
       EXPECT_EQ(list.value("code", json()), 200);
       // The list must be present and empty, not missing or null, while ad_count keeps its usual
       // value.
       EXPECT_TRUE(list["data"].is_array());
       EXPECT_TRUE(list["data"].empty());
       EXPECT_EQ(list["ad_count"], 5);
     }},
    {"Icon404",
     {"--fault", "icon-404"},
     [](AdServerTest& t) {
       ordered_json list = t.Command("ad-get").Json();
       // An assertion in a lambda leaves only the lambda, so the test body still goes on to stop
       // the server.
       ASSERT_EQ(list["data"].size(), 2u);
       EXPECT_EQ(t.Get(list["data"][0]["icon"]).status, 404);
       // Asked twice on purpose: the icon must stay missing, not fail once and then recover.
       EXPECT_EQ(t.Get(list["data"][0]["icon"]).status, 404);
       EXPECT_EQ(t.Get(list["data"][0]["banner"]).status, 200);
       EXPECT_EQ(t.Get(list["data"][1]["icon"]).status, 200);
     }},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, FaultModeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

TEST_F(AdServerTest, RefusesAnUnknownFault) {
  // Start is called directly because failure is expected here. The error must repeat the unknown
  // word so that a user can find it.
  EXPECT_FALSE(server.Start(Arguments({"--fault", "slow"}), folder.path / "stderr.txt"));
  std::string printed;
  EXPECT_EQ(server.Finish(&printed), 2);
  EXPECT_NE(ErrorsPrinted().find("slow"), std::string::npos) << ErrorsPrinted();
}

}  // namespace
}  // namespace ad_server_test
