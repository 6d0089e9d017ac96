// The readers of the ad server's and the geolocation service's replies, from text alone.
#include "game/ads/inhouse/server_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace JVT::Ads {
namespace {

// The object itself is the first level and the arrays add depth - 1 more, so Nested(3) gives
// {"code":200,"x":[[]]}. The depth must be at least 2, since with 1 the member x would have no
// value and the text would not be JSON.
std::string Nested(int depth) {
  return R"({"code":200,"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

struct CodeCase {
  const char* what;
  std::string reply;
  std::optional<int> code;  // empty: refused
  // The default is found in every message, so a refused case that leaves it out accepts any
  // reason.
  const char* why = "";     // part of the reason given when refused
};

TEST(ServerReplyTest, ACodeIsReadOnlyFromAJsonObjectWhoseCodeIsAnInt32OrItsDigits) {
  // The sizes sit just past each limit: 18446744073709551816 is 2^64 + 200, which would also wrap
  // round to 200. The 100000 brackets are never closed, yet the expected reason is the depth, so
  // depth has to be judged before the text is found to be incomplete. Brackets inside a string,
  // even after an escaped quote, do not count as levels.
  const CodeCase cases[] = {
      {"a number", R"({"code":200,"message":"ok"})", 200},
      {"a string of digits", R"({"code":"200"})", 200},
      {"another code", R"({"code":401,"message":"Unauthorized"})", 401},
      {"the last of two", R"({"code":500,"code":200})", 200},
      {"no code", R"({"message":"ok"})", std::nullopt, "no \"code\""},
      {"an array", R"([{"code":200}])", std::nullopt, "not a JSON object"},
      {"a bare number", "200", std::nullopt, "not a JSON object"},
      {"a bare string", R"("200")", std::nullopt, "not a JSON object"},
      {"nothing", "", std::nullopt, "not JSON"},
      {"an error page", "<html><body>Service unavailable</body></html>", std::nullopt, "not JSON"},
      {"cut short", R"({"code":200)", std::nullopt, "not JSON"},
      {"with text after", R"({"code":200} and more)", std::nullopt, "not JSON"},
      {"letters in the string", R"({"code":"2OO"})", std::nullopt, "not an integer"},
      {"a space in the string", R"({"code":" 200"})", std::nullopt, "not an integer"},
      {"a signed string", R"({"code":"+200"})", std::nullopt, "not an integer"},
      {"a fraction", R"({"code":200.5})", std::nullopt, "not an integer"},
      {"true", R"({"code":true})", std::nullopt, "not an integer"},
      {"null", R"({"code":null})", std::nullopt, "not an integer"},
      // 2^32 + 200 must not wrap round to a success.
      {"past 32 bits", R"({"code":4294967496})", std::nullopt, "not an integer"},
      {"past 32 bits as digits", R"({"code":"4294967496"})", std::nullopt, "not an integer"},
      {"past 64 bits", R"({"code":18446744073709551816})", std::nullopt, "not an integer"},
      {"past a double", R"({"code":1e400})", std::nullopt, "not JSON"},
      {"nested to the limit", Nested(ServerReply::kMaxDepth), 200},
      {"nested past the limit", Nested(ServerReply::kMaxDepth + 1), std::nullopt, "nested too deeply"},
      {"nested far past the limit", std::string(100000, '['), std::nullopt, "nested too deeply"},
      {"brackets in a string", R"({"code":200,"x":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", 200},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Common::Expected<int> read = ServerReply::ReadCode(c.reply);
    // Ends the whole test on a mismatch, because the code below reads either the value or the
    // error according to which one is there.
    ASSERT_EQ(read.HasValue(), c.code.has_value()) << (read ? "" : read.Error());
    if (read) {
      EXPECT_EQ(*read, *c.code);
    } else {
      EXPECT_NE(read.Error().find(c.why), std::string::npos) << read.Error();
    }
  }
}

// Reading the list is all or nothing: absent members take defaults and unknown ones are ignored,
// but one member of the wrong type refuses the whole reply.
TEST(ServerReplyTest, TheAdListKeepsTheServersOrderAndDefaultsAndRefusesAMemberOfTheWrongType) {
  Common::Expected<AdGetData> list = ServerReply::ReadAdList(R"({"code":"200","ad_count":4,"data":[
      {"id":7,"ad_game_store_id":12,"icon":"https://a/i.png","title":"Pimbo Ocean","short":"Fish",
       "video_url":"https://a/v.mp4","website":"https://a","banner":"https://a/b.png",
       "install_url":"https://store/ocean","extra":{"ignored":[1,2]}},
      {"title":"Pimbo Animals"}]})");
  ASSERT_TRUE(list) << list.Error();
  EXPECT_EQ(list->code, "200");
  // The server's own figure is kept as sent, here 4 beside a list of two; it is not derived from
  // the list.
  EXPECT_EQ(list->ad_count, 4);
  ASSERT_EQ(list->data.size(), 2u);
  EXPECT_EQ(list->data[0].id, 7);
  EXPECT_EQ(list->data[0].install_url, "https://store/ocean");
  EXPECT_EQ(list->data[0].short_, "Fish");
  EXPECT_EQ(list->data[1].title, "Pimbo Animals");
  // The second ad gives only a title, so its number falls back to 0 and its texts to empty.
  EXPECT_EQ(list->data[1].id, 0);
  EXPECT_TRUE(list->data[1].video_url.empty());

  // A missing list is an empty one and not an error, and the code may be a number here although it
  // is kept as text.
  Common::Expected<AdGetData> bare = ServerReply::ReadAdList(R"({"code":200})");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->data.empty());

  // In two cases a good ad comes before the bad one and is not kept either. 4294967296 is 2^32 and
  // would wrap to 0 in 32 bits; 3000000000 is past the largest int32, 2147483647.
  for (const char* reply : {R"({"ad_count":"4","data":[]})", R"({"ad_count":4294967296})", R"({"data":{}})",
                            R"({"data":[{"id":1},"an ad"]})", R"({"data":[{"id":1.5}]})",
                            R"({"data":[{"id":3000000000}]})", R"({"data":[{"title":7}]})", "[]"}) {
    SCOPED_TRACE(reply);
    EXPECT_FALSE(ServerReply::ReadAdList(reply));
  }
}

// Unlike the ad list, this reader drops a member of the wrong type and keeps the others, so
// "lon":"x" becomes 0 while lat stays 51.5.
TEST(ServerReplyTest, TheGeolocationKeepsWhatIsOfTheRightTypeAndLeavesTheRestEmpty) {
  Common::Expected<IpUser> user = ServerReply::ReadIpUser(
      R"({"status":"success","countryCode":"GB","region":"ENG","lat":51.5,"lon":"x"})");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->countryCode, "GB");
  EXPECT_EQ(user->region, "ENG");
  EXPECT_FLOAT_EQ(user->lat, 51.5f);
  EXPECT_EQ(user->lon, 0);

  // Even with both members of the wrong type the read succeeds with empty texts; only a reply that
  // is not JSON is refused.
  Common::Expected<IpUser> odd = ServerReply::ReadIpUser(R"({"countryCode":44,"region":["ENG"]})");
  ASSERT_TRUE(odd);
  EXPECT_TRUE(odd->countryCode.empty());
  EXPECT_TRUE(odd->region.empty());
  EXPECT_FALSE(ServerReply::ReadIpUser("<html></html>"));
}

}  // namespace
}  // namespace JVT::Ads
