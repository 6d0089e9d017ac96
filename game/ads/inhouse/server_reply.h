#pragma once

#include <string_view>

#include "game/ads/inhouse/ad_get_data.h"
#include "game/ads/inhouse/data_post.h"
#include "game/common/expected.h"

namespace JVT::Ads {

/// Reads the in-house ad server's replies and the geolocation lookup's. Each is a pure
/// function of the text: any text at all gives a value or the reason there is none, never
/// an exception, and nothing is logged.
class ServerReply {
 public:
  /// Replies nested deeper than this are refused unread.
  static constexpr int kMaxDepth = 32;

  /// The reply's "code": a JSON object whose "code" is an integer or a string of digits.
  static Common::Expected<int> ReadCode(std::string_view text);
  /// The "ad-get" reply: "ad_count" and "data", each ad's members of the right types
  /// (a missing member keeps its default; a member of the wrong type fails the whole list).
  static Common::Expected<AdGetData> ReadAdList(std::string_view text);
  /// The geolocation reply; members that are missing or of the wrong type are left empty.
  static Common::Expected<IpUser> ReadIpUser(std::string_view text);
};

}  // namespace JVT::Ads
