/*
 * Turns reply text into typed values or a reason for failure. Each reader first passes the text
 * through ParseObject, which checks the nesting, then the syntax, then that the root is an object;
 * only after that are members looked up. The ad list is strict and fails as a whole on one bad
 * member, while the geolocation reply skips what does not fit. No state is kept between calls.
 */
#include "game/ads/inhouse/server_reply.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace JVT::Ads {
namespace {

using Json = nlohmann::json;
using Common::Expected;
using Common::Failure;

/// Whether brackets nest deeper than the limit, strings skipped: a deep reply would cost the
/// parser a stack frame per level.
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that in "a\"[" the inner quote does not end the string
        // and the bracket is not counted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Depth 32 passes and the 33rd open bracket is refused.
      if (++depth > ServerReply::kMaxDepth) return true;
    } else if (c == '}' || c == ']') {
      // Stray closers can take the depth below zero; the parser stops at the first of them, so
      // brackets after it cost no stack.
      --depth;
    }
  }
  return false;
}

Expected<Json> ParseObject(std::string_view text) {
  if (TooDeep(text)) return Failure{"the reply is nested too deeply"};
  // The last argument turns exceptions off: a syntax error comes back as a discarded value, which
  // must be tested before anything else is asked of it.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return Failure{"the reply is not JSON"};
  if (!json.is_object()) return Failure{"the reply is not a JSON object"};
  return json;
}

// Accepts an integer within int32 or a string made only of digits: 200 and "200" both give 200,
// while 2.5, "", "-1", "20x" and "99999999999" give nothing.
std::optional<int32_t> AsInt32(const Json& value) {
  if (value.is_number_integer()) {
    // Unsigned values are compared as unsigned: read as int64, one above its range would wrap to a
    // negative number and could slip past the check below.
    if (value.is_number_unsigned()) {
      const auto number = value.get<uint64_t>();
      if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
      return static_cast<int32_t>(number);
    }
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return static_cast<int32_t>(number);
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that is no digit, so the end must be reached as
    // well; the empty test comes first because front() needs a character.
    if (!text.empty() && text.front() != '-' && error == std::errc() && end == text.data() + text.size())
      return number;
  }
  return std::nullopt;
}

/// A member that must be an int32 when present.
bool ReadInt(const Json& object, const char* key, int32_t& into, std::string& problem) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_number_integer()) {
    problem = std::string("\"") + key + "\" is not an integer";
    return false;
  }
  // Strings were turned away above, so the only way left to get nothing here is a number outside
  // int32.
  std::optional<int32_t> number = AsInt32(*found);
  if (!number) {
    problem = std::string("\"") + key + "\" is out of range";
    return false;
  }
  into = *number;
  return true;
}

/// A member that must be a string when present.
bool ReadString(const Json& object, const char* key, std::string& into, std::string& problem) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_string()) {
    problem = std::string("\"") + key + "\" is not a string";
    return false;
  }
  into = found->get<std::string>();
  return true;
}

Expected<AdsInfor> ReadAd(const Json& json) {
  if (!json.is_object()) return Failure{"is not an object"};
  AdsInfor ad;
  std::string problem;
  // The chain stops at the first member that fails, so problem describes that one alone.
  const bool read =
      ReadInt(json, "id", ad.id, problem) &&
      ReadInt(json, "ad_game_store_id", ad.ad_game_store_id, problem) &&
      ReadString(json, "icon", ad.icon, problem) && ReadString(json, "title", ad.title, problem) &&
      ReadString(json, "short", ad.short_, problem) && ReadString(json, "video_url", ad.video_url, problem) &&
      ReadString(json, "website", ad.website, problem) && ReadString(json, "banner", ad.banner, problem) &&
      ReadString(json, "install_url", ad.install_url, problem);
  if (!read) return Failure{problem};
  return ad;
}

}  // namespace

Expected<int> ServerReply::ReadCode(std::string_view text) {
  Expected<Json> json = ParseObject(text);
  if (!json) return Failure{json.Error()};
  auto code = json->find("code");
  if (code == json->end()) return Failure{"the reply has no \"code\""};
  std::optional<int32_t> number = AsInt32(*code);
  if (!number) return Failure{"the reply's \"code\" is not an integer"};
  return static_cast<int>(*number);
}

Expected<AdGetData> ServerReply::ReadAdList(std::string_view text) {
  Expected<Json> json = ParseObject(text);
  if (!json) return Failure{json.Error()};
  AdGetData list;
  // The code is kept as text and not judged here: the number 200 and the string "200" both end up
  // as 200.
  if (auto code = json->find("code"); code != json->end())
    list.code = code->is_string() ? code->get<std::string>() : code->dump();
  std::string problem;
  if (!ReadInt(*json, "ad_count", list.ad_count, problem)) return Failure{"the ad list's " + problem};
  auto data = json->find("data");
  // A reply without "data" is a valid empty list, but "data": null is not an array and fails.
  // ad_count is not compared with the number of ads.
  if (data == json->end()) return list;
  if (!data->is_array()) return Failure{"the ad list's \"data\" is not an array"};
  for (std::size_t i = 0; i < data->size(); ++i) {
    Expected<AdsInfor> ad = ReadAd((*data)[i]);
    // The index counts from zero, as in: ad 2 of the list: "icon" is not a string.
    if (!ad) return Failure{"ad " + std::to_string(i) + " of the list: " + ad.Error()};
    list.data.push_back(std::move(ad).Value());
  }
  return list;
}

Expected<IpUser> ServerReply::ReadIpUser(std::string_view text) {
  Expected<Json> json = ParseObject(text);
  if (!json) return Failure{json.Error()};
  IpUser user;
  // These two helpers leave the field alone when the member is missing or of another type, so only
  // a reply that is no JSON object, or nests too deeply, fails the lookup.
  auto textOf = [&](const char* key, std::string& into) {
    auto found = json->find(key);
    if (found != json->end() && found->is_string()) into = found->get<std::string>();
  };
  auto numberOf = [&](const char* key, float& into) {
    auto found = json->find(key);
    if (found != json->end() && found->is_number()) into = found->get<float>();
  };
  textOf("status", user.status);
  textOf("country", user.country);
  textOf("countryCode", user.countryCode);
  textOf("region", user.region);
  textOf("regionName", user.regionName);
  textOf("city", user.city);
  textOf("zip", user.zip);
  numberOf("lat", user.lat);
  numberOf("lon", user.lon);
  textOf("timezone", user.timezone);
  textOf("isp", user.isp);
  textOf("org", user.org);
  textOf("as", user.as);
  textOf("query", user.query);
  return user;
}

}  // namespace JVT::Ads
