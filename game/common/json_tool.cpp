/*
 * Prepares numbers and text for JSON files and writes them under the application data path. The
 * float helpers keep non-finite values out, FormatJson indents text in one pass without parsing
 * it, and both writing methods end in DataFile. SetApplicationDataPath must come before the first
 * write, which otherwise fails.
 */
#include "game/common/json_tool.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <ranges>

#include "game/common/data_file.h"
#include "game/common/extensions.h"
#include "platform/engine/core/log.h"

namespace JVT::Common {
namespace {

// An odd run of backslashes escapes the quote, an even one is made of escaped backslashes: \"
// stays inside the string, \\" ends it.
bool IsEscaped(std::string_view text, std::size_t quoteAt) {
  std::size_t backslashes = 0;
  while (backslashes < quoteAt && text[quoteAt - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

}  // namespace

// Widening 0.1f directly gives 0.10000000149011612. Going through the float's shortest text,
// "0.1", gives the double 0.1, which is written briefly and still reads back as the same float.
double JsonTool::ShortFloat(float value) {
  if (!std::isfinite(value)) {
    // JSON has no form for these; null would make the whole record unreadable next time.
    engine::Log::Warning("JsonTool: a non-finite float (" + std::to_string(value) + ") is written as 0");
    return 0;
  }
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0;
  // The short form is used only if it narrows to the very same float; otherwise the plain widened
  // value is returned.
  if (written.ec == std::errc{} && std::from_chars(text, written.ptr, shortest).ec == std::errc{} &&
      static_cast<float>(shortest) == value) {
    return shortest;
  }
  return value;
}

float JsonTool::FiniteOr(float value, float fallback) {
  if (std::isfinite(value)) return value;
  engine::Log::Warning("JsonTool: a number beyond a float's range is read as " + std::to_string(fallback));
  return fallback;
}

// Tracks depth only, so a closing bracket too many fails, while bracket kinds are not compared.
// Line breaks and spaces already in str are copied along.
Expected<std::string> JsonTool::FormatJson(std::string_view str) {
  std::string out;
  out.reserve(str.size() * 2);
  bool quoted = false;
  int indent = 0;
  auto newLine = [&] {
    out += '\n';
    Extensions::ForEach(std::views::iota(0, indent), [&](int) { out += INDENT_STRING; });
  };
  for (std::size_t i = 0; i < str.size(); ++i) {
    const char ch = str[i];
    switch (ch) {
      case '"':
        out += ch;
        // Brackets, commas and colons inside a string are text, so layout depends on this flag
        // being right.
        if (!IsEscaped(str, i)) quoted = !quoted;
        break;
      case '{':
      case '[':
        out += ch;
        if (!quoted) {
          ++indent;
          newLine();
        }
        break;
      case '}':
      case ']':
        if (!quoted) {
          if (indent == 0) {
            return Failure{"JSON closes '" + std::string(1, ch) + "' at character " + std::to_string(i) +
                           " without an opening bracket"};
          }
          // Lowered before the line break, so the closing bracket lines up with the line that
          // opened it.
          --indent;
          newLine();
        }
        out += ch;
        break;
      case ',':
        out += ch;
        if (!quoted) newLine();
        break;
      case ':':
        out += ch;
        if (!quoted) out += ' ';
        break;
      default:
        out += ch;
    }
  }
  return out;
}

Expected<void> JsonTool::CreateJsonFile(std::string_view path, std::string_view jsonString) {
  // Creating and replacing come to the same thing: the whole content is written either way.
  return SaveJson(path, jsonString);
}

Expected<void> JsonTool::SaveJson(std::string_view path, std::string_view jsonString) {
  if (applicationDataPath.empty()) return Failure{"the application data path is not set"};
  // No separator is added: path must bring its own if the data path does not end in one, and it
  // comes without the extension.
  return DataFile::WriteAtomically(applicationDataPath + std::string(path) + ".json", jsonString);
}

void JsonTool::SetApplicationDataPath(std::string path) {
  applicationDataPath = std::move(path);
}

const std::string& JsonTool::ApplicationDataPath() {
  return applicationDataPath;
}

}  // namespace JVT::Common
