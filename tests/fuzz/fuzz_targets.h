#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

/// The entry functions of the fuzz targets. Each takes any bytes at all: a bad input must
/// end in a failure the game handles, never in a crash, a hang or an exception. The fuzzers
/// and the corpus replay test call the very same functions, with an engine context current.
namespace fuzz {

using Bytes = std::span<const std::uint8_t>;

/// The saved-data file: the binary message around the sticker record, and the record.
void ReadSavedData(Bytes bytes);
/// The JSON tool: formatting, and reading the sticker record from JSON text.
void ReadAndFormatJson(Bytes bytes);
/// Every content manifest reader (theme, level, sticker, answer, templates, sheet, particle
/// effect, animation clip, sprite sidecar) on the same JSON, then the checker and listing.
void ReadContentManifests(Bytes bytes);
/// The settings assets' readers on a settings file.
void ReadSettings(Bytes bytes);
/// The automation script parser on every line.
void ParseScriptLines(Bytes bytes);
/// The in-house ad server's and the geolocation service's replies, through each of their readers.
void ReadServerReplies(Bytes bytes);

struct Target {
  /// Also the name of its corpus folder, tests/fuzz/corpora/<name>.
  const char* name;
  void (*run)(Bytes bytes);
};

inline constexpr Target kTargets[] = {
    {"saved_data", ReadSavedData},
    {"json_tool", ReadAndFormatJson},
    {"content_manifests", ReadContentManifests},
    {"settings", ReadSettings},
    {"script_lines", ParseScriptLines},
    {"server_reply", ReadServerReplies},
};

inline std::string_view Text(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Stops at once, naming the broken rule, so the fuzzer keeps the input that broke it.
inline void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
  std::abort();
}

}  // namespace fuzz
