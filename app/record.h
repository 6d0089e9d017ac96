#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ads_sdk {
struct SdkRecord;
}
namespace services {
struct AnalyticsEvent;
}

/// The record folder of a run: log.txt (every log line, debug lines included, as "LEVEL text"
/// without colour tags), sounds.jsonl, analytics.jsonl, ads.jsonl, dump.jsonl and the
/// screenshots. Times are the
/// simulated clock's, so the same script, seed and data folder give the same record.
class Record {
 public:
  /// Opens the folder (creating it) and starts listening to the log. Empty path: no record.
  static bool Open(const std::filesystem::path& folder);
  static void Close();
  static bool IsOpen();
  static std::filesystem::path PathOf(const std::string& file);

  static void Sound(std::string_view kind, std::string_view name, double time);
  /// One analytics event as sent: time, name, parameters.
  static void Analytics(const services::AnalyticsEvent& event);
  /// One call to the ads SDK or one of its events, from whichever thread it happened on.
  static void Ads(const ads_sdk::SdkRecord& record);
  static void Dump(const nlohmann::ordered_json& line);
};
