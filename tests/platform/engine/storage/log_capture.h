/*
 * Keeps a copy of what is logged during an object's life, so that tests can check it.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/log.h"

namespace engine {

/// Collects the log lines written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture()
      : id(Log::AddSink([this](LogLevel level, std::string_view text) {
          lines.push_back({level, std::string(text)});
        })) {}
  ~LogCapture() { Log::RemoveSink(id); }
  // The sink holds this object's address, so a copy would share an id without receiving lines.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// The error lines, in order.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const Line& line : lines) {
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
  }

  // Declared before id, so it exists when the sink is added.
  std::vector<Line> lines;

 private:
  Log::SinkId id;
};

}  // namespace engine
