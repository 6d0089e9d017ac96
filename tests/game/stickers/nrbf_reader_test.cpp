/*
 * Feeds hand-built messages to NrbfReader::Read and checks the text it returns or the reason it
 * gives for refusing. Each case starts from a good NrbfMessage, its edit function changes some of
 * the records, and Build joins them in file order before the read. One table holds variants that
 * must be accepted, the other holds damaged or foreign messages that must be refused.
 */
#include "game/stickers/nrbf_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/stickers/nrbf_bytes.h"

namespace {

// Shared by both tables: expected is the whole element text in the first test, but only a fragment
// of the error message in the second.
struct ReadCase {
  const char* name;
  std::function<void(NrbfMessage&)> edit;
  std::string expected;
};

TEST(NrbfReader, ReadsEveryFormOfTheSavedMessage) {
  const ReadCase cases[] = {
      {"good file", [](NrbfMessage&) {}, "hi"},
      {"tail after the end record",
       [](NrbfMessage& m) { m.end = m.end + Bytes(R"(06 04000000 7F "older, longer content" 0B 0B)"); },
       "hi"},
      {"null element", [](NrbfMessage& m) { m.element = Bytes("0A"); }, ""},
      {"null run of one", [](NrbfMessage& m) { m.element = Bytes("0D 01"); }, ""},
      {"non-ASCII UTF-8", [](NrbfMessage& m) { m.element = Bytes(R"(06 04000000 0C "Ñandú 🦓")"); },
       "Ñandú 🦓"},
      {"two-byte length prefix",
       [](NrbfMessage& m) {
         // The prefix holds seven bits per byte, lowest first, and a set top bit means another
         // byte follows: C8 01 is 72 + 1 * 128 = 200.
         m.element = Bytes("06 04000000 C8 01") + Bytes('"' + std::string(200, 'x') + '"');
       },
       std::string(200, 'x')},
      {"three-byte length prefix",
       [](NrbfMessage& m) {
         // 16384 is the smallest length that needs three prefix bytes: 0 + 0 * 128 + 1 * 16384.
         m.element = Bytes("06 04000000 80 80 01") + Bytes('"' + std::string(16384, 'y') + '"');
       },
       std::string(16384, 'y')},
      {"array inline as the member value",
       [](NrbfMessage& m) {
         // The array takes the place of the reference to it. The separate records are then
         // cleared, or Build would write both a second time with the same ids.
         m.dataValue = m.array + m.element;
         m.array.clear();
         m.element.clear();
       },
       "hi"},
      {"other ids and module name",
       [](NrbfMessage& m) {
         // The root is 5, the library 7, the array 9 and the string 2, so the reader has to follow
         // the ids and cannot count on 1 to 4 in rising order.
         m.header = Bytes("00 05000000 FFFFFFFF 01000000 00000000");
         m.library = Bytes(R"(0C 07000000 04 "Game")");
         m.localData = Bytes(R"(05 05000000 09 "LocalData" 01000000 04 "data" 06 07000000)");
         m.dataValue = Bytes("09 09000000");
         m.array = Bytes("11 09000000 01000000");
         m.element = Bytes(R"(06 02000000 02 "ok")");
       },
       "ok"},
  };
  for (const ReadCase& c : cases) {
    // A fresh message for each case keeps one edit from leaking into the next.
    NrbfMessage message;
    c.edit(message);
    JVT::Common::Expected<LocalData> read = NrbfReader::Read(message.Build());
    ASSERT_TRUE(read) << c.name << ": " << read.Error();
    EXPECT_EQ(read->data[0], c.expected) << c.name;
  }
}

TEST(NrbfReader, RefusesWhatIsNotTheSavedMessage) {
  // Byte positions in the expected texts follow from the record sizes: the header takes 17 bytes
  // and the library 66, so the class starts at 83. Its 29 bytes, the 5 of the reference and the 9
  // of the array put the element at 126. Changing the length of an earlier record moves these
  // numbers.
  const ReadCase cases[] = {
      {"empty file",
       [](NrbfMessage& m) {
         // Every field is emptied by name, because one left out would get its default bytes back.
         m = NrbfMessage{.header = {},
                         .library = {},
                         .localData = {},
                         .dataValue = {},
                         .array = {},
                         .element = {},
                         .end = {}};
       },
       "does not begin with a message header"},
      {"truncated inside a record",
       [](NrbfMessage& m) {
         // Only two of the four id bytes are there, and the end record goes too so that nothing
         // follows the cut.
         m.element = Bytes("06 0400");
         m.end.clear();
       },
       "ends at byte"},
      {"no end record", [](NrbfMessage& m) { m.end.clear(); }, "before its end record"},
      {"wrong record type", [](NrbfMessage& m) { m.array[0] = 0x10; }, "record type 16 at byte"},
      {"unknown record type", [](NrbfMessage& m) { m.end = Bytes("63"); }, "record type 99 at byte"},
      {"length prefix past the end", [](NrbfMessage& m) { m.element = Bytes(R"(06 04000000 64 "hi")"); },
       "claims 100 bytes"},
      {"malformed five-byte prefix", [](NrbfMessage& m) { m.element = Bytes("06 04000000 FF FF FF FF 0F"); },
       "is malformed"},
      {"root of another class",
       [](NrbfMessage& m) {
         m.localData = Bytes(R"(05 01000000 08 "Settings" 01000000 04 "data" 06 02000000)");
       },
       "class 'Settings' at byte 83 is not LocalData"},
      {"root is the array", [](NrbfMessage& m) { m.header[1] = 0x03; }, "root object 3 is not a LocalData"},
      {"version 2.0", [](NrbfMessage& m) { m.header[9] = 0x02; }, "version 2.0"},
      {"two elements",
       [](NrbfMessage& m) {
         m.array = Bytes("11 03000000 02000000");
         // A second element matches the declared length of 2, which leaves the count itself as the
         // only thing to refuse.
         m.element = m.element + Bytes("0A");
       },
       "2 elements instead of 1"},
      {"null run longer than the array", [](NrbfMessage& m) { m.element = Bytes("0D 03"); },
       "run of 3 nulls"},
      {"undeclared library",
       [](NrbfMessage& m) {
         m.localData = Bytes(R"(05 01000000 09 "LocalData" 01000000 04 "data" 06 05000000)");
       },
       "library 5"},
      {"object id used twice", [](NrbfMessage& m) { m.element = Bytes(R"(06 03000000 02 "hi")"); },
       "object id 3 at byte 126 is not positive and unique"},
      {"data member of another type",
       [](NrbfMessage& m) {
         m.localData = Bytes(R"(05 01000000 09 "LocalData" 01000000 04 "data" 01 02000000)");
       },
       "no string array member"},
      {"reference to a missing array", [](NrbfMessage& m) { m.dataValue = Bytes("09 08000000"); },
       "data array 8 of the root is missing"},
  };
  for (const ReadCase& c : cases) {
    NrbfMessage message;
    c.edit(message);
    JVT::Common::Expected<LocalData> read = NrbfReader::Read(message.Build());
    ASSERT_FALSE(read) << c.name;
    EXPECT_NE(read.Error().find(c.expected), std::string::npos) << c.name << ": " << read.Error();
  }
}

}  // namespace
