#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads files from disk and JSON from text without letting an exception out: whatever is
/// wrong comes back as a reason, worded to read well after "<file>: ". Only regular files
/// are read (a folder or a pipe at the path is refused, never waited on), and only up to
/// a size cap: the reading itself is DurableFile::Read's.
class FileReader {
 public:
  /// Larger files are refused rather than read into memory.
  static constexpr std::uintmax_t kMaxSize = 64u << 20;
  /// Deeper JSON is refused: copying or printing a value recurses once per level.
  static constexpr int kMaxJsonDepth = 64;

  /// Whether a regular file stands at path (a symbolic link is followed); if not, why.
  static bool IsRegularFile(const std::filesystem::path& path, std::string& error);

  /// The whole content of the regular file at path; a missing file "does not exist".
  static std::optional<std::string> ReadText(const std::filesystem::path& path, std::string& error,
                                             std::uintmax_t maxSize = kMaxSize);

  /// The JSON value text holds. Numbers too large for a double are refused, not made infinite.
  template <class Json = nlohmann::json>
  static std::optional<Json> ParseJson(std::string_view text, std::string& error);

  /// ReadText, then ParseJson.
  template <class Json = nlohmann::json>
  static std::optional<Json> ReadJson(const std::filesystem::path& path, std::string& error);

  /// The library's message without its leading error id ("[json.exception.parse_error.101] ").
  static std::string WithoutErrorId(std::string_view message);

 private:
  /// The reason text nests deeper than kMaxJsonDepth, or empty.
  static std::string TooDeep(std::string_view text);
};

template <class Json>
std::optional<Json> FileReader::ParseJson(std::string_view text, std::string& error) {
  if (std::string tooDeep = TooDeep(text); !tooDeep.empty()) {
    error = "not valid JSON: " + tooDeep;
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const typename Json::exception& parseError) {
    error = "not valid JSON: " + WithoutErrorId(parseError.what());
    return std::nullopt;
  }
}

template <class Json>
std::optional<Json> FileReader::ReadJson(const std::filesystem::path& path, std::string& error) {
  std::optional<std::string> text = ReadText(path, error);
  if (!text) return std::nullopt;
  return ParseJson<Json>(*text, error);
}

}  // namespace engine
