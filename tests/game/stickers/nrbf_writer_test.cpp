/*
 * Checks NrbfWriter::Write against the hand-made message, byte for byte. Only the element record
 * differs between cases, so a mismatch in any other record fails all of them.
 */
#include "game/stickers/nrbf_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/stickers/nrbf_bytes.h"

namespace {

struct WriteCase {
  const char* name;
  std::string text;
  std::vector<std::uint8_t> element;
};

TEST(NrbfWriter, WritesTheHandMadeMessageByteForByte) {
  // Lengths count UTF-8 bytes: Ñandú has five letters but seven bytes, hence 07. 127 is the last
  // length that fits one prefix byte, and 200 already needs C8 01.
  const WriteCase cases[] = {
      {"short string", "hi", Bytes(R"(06 04000000 02 "hi")")},
      {"empty element as null", "", Bytes("0A")},
      {"non-ASCII counted in bytes", "Ñandú", Bytes(R"(06 04000000 07 "Ñandú")")},
      {"127 bytes, one-byte length", std::string(127, 'a'),
       Bytes("06 04000000 7F") + Bytes('"' + std::string(127, 'a') + '"')},
      {"200 bytes, two-byte length", std::string(200, 'b'),
       Bytes("06 04000000 C8 01") + Bytes('"' + std::string(200, 'b') + '"')},
      {"16384 bytes, three-byte length", std::string(16384, 'c'),
       Bytes("06 04000000 80 80 01") + Bytes('"' + std::string(16384, 'c') + '"')},
  };
  for (const WriteCase& c : cases) {
    LocalData record;
    record.data[0] = c.text;
    NrbfMessage expected;
    expected.element = c.element;
    EXPECT_EQ(NrbfWriter::Write(record), expected.Build()) << c.name;
  }
}

}  // namespace
