// Any bytes at all as a reply of the in-house ad server or of the geolocation service: each
// reader gives a value or a reason, never a crash, a hang or an exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ads/inhouse/server_reply.h"

using JVT::Ads::ServerReply;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool code = ServerReply::ReadCode(text).HasValue();
  const bool list = ServerReply::ReadAdList(text).HasValue();
  const bool located = ServerReply::ReadIpUser(text).HasValue();
  // The geolocation reader takes any JSON object, so it refuses nothing the others accept.
  if ((code || list) && !located) __builtin_trap();
  return 0;
}
