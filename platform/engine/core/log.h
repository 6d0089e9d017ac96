#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

/// The engine's log. Sinks get the text exactly as given, rich-text colour tags
/// ("<color=yellow>GA log:</color>") included; standard error gets them as terminal colours
/// when it is a terminal, and without them otherwise. Lines go to standard error and to
/// every sink, in order.
/// Sinks belong to the current engine context and go with it; a program that runs no engine
/// (a tool) has sinks of its own. The log needs no context, so any thread may write a line
/// at any time.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  using SinkId = int;

  static void Debug(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);
  /// Lines below this level are not echoed to standard error (sinks still get them). For the
  /// whole process, with or without a context.
  static void SetConsoleLevel(LogLevel level);

  static std::string_view LevelName(LogLevel level);

  /// The text without its colour tags, for files and pipes.
  static std::string PlainText(std::string_view text);
  /// The text with its colour tags as terminal escape sequences (named colours and #rrggbb).
  static std::string TerminalText(std::string_view text);
};

}  // namespace engine
