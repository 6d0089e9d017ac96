/*
 * Marks which of a fixed set of texts have turned up in the log. The constructor registers a sink
 * that hands log lines to Hear, which sets the marks; Seen reads them under the same mutex.
 */
#include "app/automation/log_expectations.h"

#include <algorithm>

LogExpectations::LogExpectations(std::vector<std::string> texts) {
  // unique drops only neighbouring equals, so the texts are sorted first; unseen_ then counts
  // distinct texts.
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  for (std::string& text : texts) expected_.push_back({std::move(text)});
  unseen_ = expected_.size();
  // Registered last, since lines may reach Hear from other threads at once.
  sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { Hear(line); });
}

LogExpectations::~LogExpectations() {
  // The sink's lambda holds this, so it must not outlive the object.
  engine::Log::RemoveSink(sink_);
}

bool LogExpectations::Seen(const std::string& text) const {
  std::lock_guard lock(mutex_);
  auto it =
      std::find_if(expected_.begin(), expected_.end(), [&text](const Expected& e) { return e.text == text; });
  return it != expected_.end() && it->seen;
}

void LogExpectations::Hear(std::string_view line) {
  std::lock_guard lock(mutex_);
  // With every text found, later lines cost no search.
  if (unseen_ == 0) return;
  for (Expected& e : expected_) {
    if (!e.seen && line.find(e.text) != std::string_view::npos) {
      e.seen = true;
      --unseen_;
    }
  }
}
