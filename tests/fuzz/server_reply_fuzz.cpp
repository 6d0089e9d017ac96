#include "game/ads/inhouse/server_reply.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

using JVT::Ads::ServerReply;

void ReadServerReplies(Bytes bytes) {
  const std::string_view text = Text(bytes);
  const bool code = ServerReply::ReadCode(text).HasValue();
  const bool list = ServerReply::ReadAdList(text).HasValue();
  const bool located = ServerReply::ReadIpUser(text).HasValue();
  // The geolocation reader takes any JSON object, so it refuses nothing the others accept.
  Require(!(code || list) || located,
          "a reply with a code or an ad list is an object the geolocation reader takes");
}

}  // namespace fuzz
