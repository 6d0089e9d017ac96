#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/log.h"

/// The texts a script's `expect-log` lines look for, each marked once a log line contains
/// it. Only these texts are kept, never the lines, so a run logging for hours holds no
/// more than its script says.
class LogExpectations {
 public:
  explicit LogExpectations(std::vector<std::string> texts);
  ~LogExpectations();
  LogExpectations(const LogExpectations&) = delete;
  LogExpectations& operator=(const LogExpectations&) = delete;

  /// True once a line logged since construction contained `text`, one of the texts given.
  bool Seen(const std::string& text) const;

 private:
  void Hear(std::string_view line);

  struct Expected {
    std::string text;
    bool seen = false;
  };
  // Log lines come from worker threads too.
  mutable std::mutex mutex_;
  std::vector<Expected> expected_;
  size_t unseen_ = 0;
  engine::Log::SinkId sink_ = 0;
};
