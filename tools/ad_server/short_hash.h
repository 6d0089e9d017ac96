#pragma once

#include <string>

namespace ad_server {

/// The first eight hex digits of the SHA-256 of `text`: enough to tell devices apart in a
/// summary without printing an identifier or a push token.
std::string ShortHash(const std::string& text);

}  // namespace ad_server
