/*
 * Sends each log line first to standard error, if its level is high enough, and then to the
 * registered sinks under a lock. The console copy has its colour tags turned into escapes or
 * removed, while sinks get the text untouched. Both conversions find tags through TagAt, so they
 * agree on what counts as one. Sinks are kept per engine context, or in one standalone state when
 * no context is current.
 */
#include "platform/engine/core/log.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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

// "<color=VALUE>" or "</color>" at `at`; the value is whatever stands before the next '>'.
struct ColorTag {
  size_t length = 0;
  bool closing = false;
  std::string_view value;
};

// Reads one tag that starts exactly at `at`, which must not be past the end of the text. For
// "<color=red>" the length is 11 and the value "red"; the value is a view into the caller's text.
std::optional<ColorTag> TagAt(std::string_view text, size_t at) {
  constexpr std::string_view kOpen = "<color=", kClose = "</color>";
  std::string_view rest = text.substr(at);
  if (rest.starts_with(kClose)) return ColorTag{kClose.size(), true, {}};
  if (!rest.starts_with(kOpen)) return std::nullopt;
  // Looking for either bracket rejects a tag that is cut off or runs into another '<', and the
  // callers then copy it as ordinary text.
  size_t end = rest.find_first_of("<>", kOpen.size());
  if (end == std::string_view::npos || rest[end] != '>') return std::nullopt;
  return ColorTag{end + 1, false, rest.substr(kOpen.size(), end - kOpen.size())};
}

// Gives -1 for a character that is not a hex digit and 0 for empty text. "1A" becomes 1 * 16 + 10
// = 26.
int HexDigits(std::string_view hex) {
  int value = 0;
  for (char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  return value;
}

// The terminal's own palette for the usual names, so the colours suit its background.
std::string Escape(std::string_view color) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kNamed = {{
      {"black", "30"},
      {"red", "31"},
      {"green", "32"},
      {"yellow", "33"},
      {"blue", "34"},
      {"magenta", "35"},
      {"purple", "35"},
      {"cyan", "36"},
      {"aqua", "36"},
      {"white", "37"},
      {"grey", "90"},
      {"lime", "92"},
      {"orange", "38;5;208"},
  }};
  for (const auto& [name, code] : kNamed) {
    if (color == name) return "\033[" + std::string(code) + "m";
  }
  // Accepts #rrggbb and #rrggbbaa. The last pair must be hex but does not alter the colour; with
  // seven characters it is empty and reads as 0, which passes. "#ff8000" gives 255;128;0.
  if ((color.size() == 7 || color.size() == 9) && color[0] == '#') {
    int r = HexDigits(color.substr(1, 2)), g = HexDigits(color.substr(3, 2)),
        b = HexDigits(color.substr(5, 2));
    if (r >= 0 && g >= 0 && b >= 0 && HexDigits(color.substr(7)) >= 0) {
      return "\033[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
    }
  }
  // An unknown colour still yields an escape, the default foreground, so its closing tag has an
  // entry to pop in TerminalText.
  return "\033[39m";
}

// An empty NO_COLOR counts as unset, and a missing TERM does not turn colours off.
bool ConsoleShowsColors() {
  const char* noColor = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  return isatty(STDERR_FILENO) == 1 && (noColor == nullptr || *noColor == '\0') &&
         (term == nullptr || std::string_view(term) != "dumb");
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
  // Relies on LogLevel being declared from least to most severe.
  if (level >= consoleLevel.load(std::memory_order_relaxed)) {
    const std::string shown = ConsoleShowsColors() ? TerminalText(text) : PlainText(text);
    std::fprintf(stderr, "%.*s %s\n", static_cast<int>(LevelName(level).size()), LevelName(level).data(),
                 shown.c_str());
  }
  LogState& state = Sinks();
  // The lock is held while sinks run and is not recursive, so a sink must not log, add or remove
  // sinks itself.
  std::lock_guard lock(state.mutex);
  for (auto& [id, sink] : state.sinks) sink(level, text);
}

// Ids count up from 1 within one LogState, so an id must be removed under the same context it was
// added in.
Log::SinkId Log::AddSink(Sink sink) {
  LogState& state = Sinks();
  std::lock_guard lock(state.mutex);
  state.sinks.emplace_back(state.nextId, std::move(sink));
  return state.nextId++;
}

// An unknown id does nothing. Taking the lock means that a call to the sink already running on
// another thread has finished when this returns.
void Log::RemoveSink(SinkId id) {
  LogState& state = Sinks();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
  // Relaxed order is enough because the level guards no other data.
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

std::string Log::PlainText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (std::optional<ColorTag> tag = TagAt(text, i)) {
      i += tag->length;
    } else {
      plain += text[i++];
    }
  }
  return plain;
}

std::string Log::TerminalText(std::string_view text) {
  constexpr std::string_view kReset = "\033[0m";
  std::string shown;
  // Holds the escapes of the tags still open, innermost last. In
  // "<color=red>a<color=blue>b</color>c</color>" the first closing tag pops blue and writes red
  // again for "c"; the second leaves the stack empty and resets.
  std::vector<std::string> open;
  for (size_t i = 0; i < text.size();) {
    std::optional<ColorTag> tag = TagAt(text, i);
    if (!tag) {
      shown += text[i++];
      continue;
    }
    i += tag->length;
    if (!tag->closing) {
      open.push_back(Escape(tag->value));
      shown += open.back();
    } else if (!open.empty()) {
      open.pop_back();
      shown += open.empty() ? std::string(kReset) : open.back();
    }
  }
  // Keeps an unclosed colour from running on into later terminal output.
  if (!open.empty()) shown += kReset;
  return shown;
}

}  // namespace engine
