#include "platform/engine/core/log.h"

#include <atomic>
#include <cstdio>

#include "platform/engine/core/log_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

// Standard error is the process's, not an engine context's.
std::atomic<LogLevel> consoleLevel = LogLevel::Debug;

// Not EngineContext::Current(): the content build takes this file alone, without the context.
LogState& Sinks() {
  if (EngineContext* context = EngineContext::CurrentOrNull()) return *context->log;
  // A program that runs no engine (the content build) keeps its sinks here. Never destroyed,
  // so that its worker threads may still log while it exits.
  static LogState* standalone = new LogState;
  return *standalone;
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
  if (level >= consoleLevel.load(std::memory_order_relaxed)) {
    std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(LevelName(level).size()), LevelName(level).data(),
                 static_cast<int>(text.size()), text.data());
  }
  LogState& state = Sinks();
  std::lock_guard lock(state.mutex);
  for (auto& [id, sink] : state.sinks) sink(level, text);
}

Log::SinkId Log::AddSink(Sink sink) {
  LogState& state = Sinks();
  std::lock_guard lock(state.mutex);
  state.sinks.emplace_back(state.nextId, std::move(sink));
  return state.nextId++;
}

void Log::RemoveSink(SinkId id) {
  LogState& state = Sinks();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
  consoleLevel.store(level, std::memory_order_relaxed);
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
