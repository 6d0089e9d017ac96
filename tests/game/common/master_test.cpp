/*
 * Checks Master's text helpers, which need no scene: four turn a number of seconds or minutes into
 * display text and one wraps text in a colour tag. The time helpers share a signature, so a single
 * table of inputs and expected strings drives them in one loop.
 */
#include "game/common/master.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace JVT::Common {
namespace {

struct TextCase {
  // Used only in the failure message, because a std::function can't tell which helper it holds.
  const char* helper;
  std::function<std::string(int)> convert;
  int value;
  std::string expected;
};

TEST(Master, TimeTexts) {
  const std::function<std::string(int)> second = Master::ConvertSecond, second2 = Master::ConvertSecond2,
                                        para = Master::ConvertSecondWithPara, minute = Master::ConvertMinute;
  // Values sit on both sides of the points where a format gains a unit. 3725 is 3600 + 2 x 60 + 5,
  // so ConvertSecond gives 01:02:05, while ConvertSecond2 leaves the hour out and gives 02:05.
  // ConvertMinute skips parts that are zero: 1441 is 1440 + 1, hence "1d 1m" with no hours.
  const TextCase cases[] = {
      {"ConvertSecond", second, 0, "00"},
      {"ConvertSecond", second, 7, "07"},
      {"ConvertSecond", second, 59, "59"},
      {"ConvertSecond", second, 60, "01:00"},
      {"ConvertSecond", second, 65, "01:05"},
      {"ConvertSecond", second, 3599, "59:59"},
      {"ConvertSecond", second, 3600, "01:00:00"},
      {"ConvertSecond", second, 3725, "01:02:05"},
      {"ConvertSecond", second, 86399, "23:59:59"},
      {"ConvertSecond", second, 86400, "1d 00:00:00"},
      {"ConvertSecond", second, 90061, "1d 01:01:01"},
      {"ConvertSecond", second, 3 * 86400 + 59, "3d 00:00:59"},
      {"ConvertSecond2", second2, 7, "00:07"},
      {"ConvertSecond2", second2, 65, "01:05"},
      {"ConvertSecond2", second2, 3725, "02:05"},
      {"ConvertSecondWithPara", para, 5, "5s"},
      {"ConvertSecondWithPara", para, 45, "45s"},
      {"ConvertSecondWithPara", para, 65, "01m 05s"},
      {"ConvertSecondWithPara", para, 3725, "01h 02m 05s"},
      {"ConvertSecondWithPara", para, 86399, "23h 59m 59s"},
      {"ConvertSecondWithPara", para, 86400, "> 2 days"},
      {"ConvertMinute", minute, 45, "45m"},
      {"ConvertMinute", minute, 60, "1h"},
      {"ConvertMinute", minute, 90, "1h 30m"},
      {"ConvertMinute", minute, 120, "2h"},
      {"ConvertMinute", minute, 1439, "23h 59m"},
      {"ConvertMinute", minute, 1440, "1d"},
      {"ConvertMinute", minute, 1441, "1d 1m"},
      {"ConvertMinute", minute, 1500, "1d 1h"},
      {"ConvertMinute", minute, 1505, "1d 1h 5m"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(c.convert(c.value), c.expected) << c.helper << "(" << c.value << ")";
}

TEST(Master, ColorRichTextWrapsInColourTag) {
  // The caller passes the hex digits without the #, which the helper adds.
  EXPECT_EQ(Master::ColorRichText("Well done", "FFCC00"), "<color=#FFCC00>Well done</color>");
}

}  // namespace
}  // namespace JVT::Common
