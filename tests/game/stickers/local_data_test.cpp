/*
 * Takes a sticker list through JSON, the data[0] string of a LocalData record, the binary message
 * and back again, and checks what an empty or broken record gives. FromBytes has to succeed before
 * ReadUserData can be asked for the list, so the tests assert each step in that order.
 */
#include "game/stickers/local_data.h"

#include <gtest/gtest.h>

#include "game/common/json_tool.h"
#include "tests/game/stickers/nrbf_bytes.h"

using JVT::Common::JsonTool;

namespace {

UserData SampleBook() {
  return UserData{{
      {"Lion", "Animals", {1.25f, -3.7f, 0}, 15.5f, 1},
      {"Ñandú", "Animals", {-0.1f, 0.333333f, 0}, -42.75f, -1},
      {"Crab", "Ocean", {4.0e-3f, 2.5f, -1}, 0, -1},
      {"Lion", "Ocean", {0, 0, 0}, 359.9f, 1},
  }};
}

TEST(LocalData, UserDataSurvivesTheFileForm) {
  LocalData record;
  record.data[0] = JsonTool::SerializeObject(SampleBook());
  JVT::Common::Expected<LocalData> back = LocalData::FromBytes(record.ToBytes());
  ASSERT_TRUE(back) << back.Error();
  JVT::Common::Expected<UserData> book = back->ReadUserData();
  ASSERT_TRUE(book) << book.Error();
  EXPECT_EQ(*book, SampleBook());
}

TEST(LocalData, DefaultHoldsAnEmptyStickerList) {
  LocalData record;
  record.SetupDefault();
  EXPECT_EQ(record.data[0], "{\n    \"savedStickerList\": [\n        \n    ]\n}");
  ASSERT_TRUE(record.ReadUserData());
  EXPECT_TRUE(record.ReadUserData()->savedStickerList.empty());
}

TEST(LocalData, EmptyElementReadsAsAFreshRecord) {
  NrbfMessage message;
  // A null in place of the string must still give a record that reads as an empty list.
  message.element = Bytes("0A");
  JVT::Common::Expected<LocalData> record = LocalData::FromBytes(message.Build());
  ASSERT_TRUE(record) << record.Error();
  ASSERT_TRUE(record->ReadUserData());
  EXPECT_EQ(*record->ReadUserData(), UserData{});
}

TEST(LocalData, FromBytesRefusesAMessageWhoseJsonIsNotUserData) {
  // One text is not JSON, one is an array instead of an object, and one has a number where the
  // list belongs.
  for (const char* json : {"{not json", "[1]", R"({"savedStickerList": 3})"}) {
    LocalData record;
    record.data[0] = json;
    JVT::Common::Expected<LocalData> back = LocalData::FromBytes(record.ToBytes());
    ASSERT_FALSE(back) << json;
    EXPECT_NE(back.Error().find("not valid"), std::string::npos) << back.Error();
  }
}

}  // namespace
