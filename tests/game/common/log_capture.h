/*
 * Records log lines for a test through a sink that the constructor adds and the destructor
 * removes. Has wants a level and a fragment of the text, while Count compares the whole text and
 * ignores the level.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/log.h"

namespace JVT::Common {

/// Keeps the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
      // The view need not outlive the call, so the text is copied into a string.
      lines.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::Log::RemoveSink(sink); }
  // The sink holds this object's address, and a copy would remove the same sink id a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  bool Has(engine::LogLevel level, std::string_view part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
      return line.level == level && line.text.find(part) != std::string::npos;
    });
  }
  int Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; }));
  }

  std::vector<Line> lines;

 private:
  engine::Log::SinkId sink;
};

}  // namespace JVT::Common
