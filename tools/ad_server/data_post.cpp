/*
 * Turns a request body into a device record and holds the fixed lists of command and member names.
 * Parsing walks the member list, so a body passes only when each listed name is there as a string.
 * The resulting pairs follow that list whatever order the body had, and Store::RecordDevice binds
 * them by position.
 */
#include "tools/ad_server/data_post.h"

#include <nlohmann/json.hpp>

namespace ad_server {

const std::vector<std::string>& CommandNames() {
  static const std::vector<std::string> names{"token", "ad-get", "ad-impression", "ad-count", "ad-click"};
  return names;
}

const std::vector<std::string>& DataPost::MemberNames() {
  static const std::vector<std::string> names{
      "device_id",     "email",    "country_code", "region_code", "year_of_birth", "gender",
      "device_type",   "brand",    "manufacturer", "os_system",   "os_version",    "screen_resolution",
      "game_store_id", "fb_token", "fb_topic"};
  return names;
}

std::optional<DataPost> DataPost::Parse(const std::string& body, std::string* error, bool* inOrder) {
  // The ordered type keeps the members as written, for the order check below; the false makes a
  // syntax error a discarded value instead of an exception.
  nlohmann::ordered_json object = nlohmann::ordered_json::parse(body, nullptr, false);
  if (object.is_discarded() || !object.is_object()) {
    *error = "the body is not a JSON object";
    return std::nullopt;
  }
  DataPost post;
  for (const std::string& name : MemberNames()) {
    auto member = object.find(name);
    if (member == object.end() || !member->is_string()) {
      *error = "the body lacks the string member \"" + name + "\"";
      return std::nullopt;
    }
    post.members.emplace_back(name, member->get<std::string>());
  }
  std::vector<std::string> order;
  // An extra member makes the lists differ too, but does not refuse the body.
  for (const auto& [key, value] : object.items()) order.push_back(key);
  *inOrder = order == MemberNames();
  return post;
}

const std::string& DataPost::Get(const std::string& name) const {
  // Static, as the returned reference must outlive the call.
  static const std::string none;
  for (const auto& [key, value] : members) {
    if (key == name) return value;
  }
  return none;
}

}  // namespace ad_server
