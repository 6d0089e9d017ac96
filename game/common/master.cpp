#include "game/common/master.h"

#include <cstdio>

namespace JVT::Common {
namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;
constexpr int kDay = 24 * kHour;
constexpr int kMinutesPerDay = 24 * 60;

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string Clock(int hours, int minutes, int seconds) {
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace

std::string Master::ConvertSecond(int second) {
  if (second < kMinute) return TwoDigits(second);
  if (second < kHour) return TwoDigits(second / kMinute) + ":" + TwoDigits(second % kMinute);
  const int hours = second / kHour % 24;
  const std::string clock = Clock(hours, second / kMinute % 60, second % kMinute);
  if (second < kDay) return clock;
  return std::to_string(second / kDay) + "d " + clock;
}

std::string Master::ConvertSecond2(int second) {
  return TwoDigits(second / kMinute % 60) + ":" + TwoDigits(second % kMinute);
}

std::string Master::ConvertSecondWithPara(int second) {
  if (second < kMinute) return std::to_string(second) + "s";
  if (second < kHour) return TwoDigits(second / kMinute) + "m " + TwoDigits(second % kMinute) + "s";
  if (second < kDay) {
    return TwoDigits(second / kHour) + "h " + TwoDigits(second / kMinute % 60) + "m " +
           TwoDigits(second % kMinute) + "s";
  }
  return "> 2 days";
}

std::string Master::ConvertMinute(int minute) {
  if (minute < 60) return std::to_string(minute) + "m";
  std::string text = minute < kMinutesPerDay ? std::to_string(minute / 60) + "h"
                                             : std::to_string(minute / kMinutesPerDay) + "d";
  const int hours = minute / 60 % 24;
  const int minutes = minute % 60;
  if (minute >= kMinutesPerDay && hours != 0) text.append(" ").append(std::to_string(hours)).append("h");
  if (minutes != 0) text.append(" ").append(std::to_string(minutes)).append("m");
  return text;
}

std::string Master::ColorRichText(std::string_view st, std::string_view hexaColor) {
  return "<color=#" + std::string(hexaColor) + ">" + std::string(st) + "</color>";
}

}  // namespace JVT::Common
