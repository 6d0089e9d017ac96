/*
 * Pins the JSON form of the saved sticker record by running it through JsonTool both ways: the
 * text that is written, and the values read back when keys are absent, unknown or too large for a
 * float.
 */
#include "game/stickers/user_data.h"

#include <gtest/gtest.h>

#include "game/common/json_tool.h"

using JVT::Common::JsonTool;

namespace {

TEST(UserData, JsonLayoutOfTheSavedRecord) {
  // The whole text is compared, so key names, key order, the four-space indent and the short float
  // form (0.1, not 0.10000000149) are all fixed by this test.
  UserData data{{{"Lion", "Animals", {1.5f, -2.0f, 0.1f}, 12.5f, -1.0f}}};
  EXPECT_EQ(JsonTool::SerializeObject(data),
            "{\n"
            "    \"savedStickerList\": [\n"
            "        {\n"
            "            \"stickerName\": \"Lion\",\n"
            "            \"stickerThemeName\": \"Animals\",\n"
            "            \"stickerPos\": {\n"
            "                \"x\": 1.5,\n"
            "                \"y\": -2.0,\n"
            "                \"z\": 0.1\n"
            "            },\n"
            "            \"stickerRotationZ\": 12.5,\n"
            "            \"stickerScaleX\": -1.0\n"
            "        }\n"
            "    ]\n"
            "}");
}

TEST(UserData, MissingKeysKeepTheDeclaredDefaults) {
  // With just "y" given, x and z stay 0, the theme stays empty and the scale stays 1. The unknown
  // key "extra" does not fail the read.
  auto data = JsonTool::DeserializeObject<UserData>(
      R"({"savedStickerList": [{"stickerName": "Crab", "stickerPos": {"y": 2}, "extra": true}]})");
  ASSERT_TRUE(data) << data.Error();
  EXPECT_EQ(*data, (UserData{{{"Crab", "", {0, 2, 0}, 0, 1}}}));
}

// Such a number reads as an infinite float, which the next save would write as 0.
TEST(UserData, NumbersBeyondAFloatKeepTheDeclaredDefaults) {
  auto data = JsonTool::DeserializeObject<UserData>(
      R"({"savedStickerList": [{"stickerName": "Crab", "stickerPos": {"x": 1e39, "y": -2e39, "z": 3},
          "stickerRotationZ": 1e300, "stickerScaleX": -1e39}]})");
  ASSERT_TRUE(data) << data.Error();
  // A float ends near 3.4e38, so 1e39 falls back to its default while z, in range, is kept: the
  // fallback is per number, not per record.
  EXPECT_EQ(*data, (UserData{{{"Crab", "", {0, 0, 3}, 0, 1}}}));
  EXPECT_EQ(JsonTool::DeserializeObject<UserData>(JsonTool::SerializeObject(*data)).Value(), *data);
}

}  // namespace
