#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// SHA-256 (FIPS 180-4) of a whole message at once; enough for deriving ids.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  static Digest Hash(std::string_view message);
  /// The digest as 64 lowercase hex characters.
  static std::string HexHash(std::string_view message);
};

}  // namespace engine
