/*
 * Shortens a text to the first four bytes of its digest in hex, or to eight question marks when
 * hashing fails.
 */
#include "tools/ad_server/short_hash.h"

#include <openssl/evp.h>

#include <cstdio>

namespace ad_server {

std::string ShortHash(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) || size < 4)
    return "????????";
  // Two digits for each of four bytes, and the closing zero.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", digest[0], digest[1], digest[2], digest[3]);
  return hex;
}

}  // namespace ad_server
