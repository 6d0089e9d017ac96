#include "platform/engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
  Log::SinkId nextId = 1;
  LogLevel consoleLevel = LogLevel::Debug;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Debug(std::string_view text) {
  Write(LogLevel::Debug, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  // Worker threads log too (downloads, the token request), so sinks run under the lock.
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (level >= state.consoleLevel) {
    std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(LevelName(level).size()), LevelName(level).data(),
                 static_cast<int>(text.size()), text.data());
  }
  for (auto& [id, sink] : state.sinks) sink(level, text);
}

Log::SinkId Log::AddSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.emplace_back(state.nextId, std::move(sink));
  return state.nextId++;
}

void Log::RemoveSink(SinkId id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleLevel = level;
}

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Warning:
      return "WARNING";
    case LogLevel::Error:
      return "ERROR";
  }
  return "DEBUG";
}

}  // namespace engine
