/*
 * Adapts FFmpeg to the engine: error codes become strings, files open through the file protocol
 * alone, and log lines reach the engine's log. RouteAvLogToEngineLog installs ForwardAvLog, which
 * FFmpeg then calls on whichever thread is logging, so it has to run before the messages it should
 * catch.
 */
#include "platform/engine/video/av_support.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>
#include <string_view>

#include "platform/engine/core/log.h"

namespace engine {
namespace {

void ForwardAvLog(void* context, int level, const char* format, va_list args) {
  // FFmpeg's level numbers grow as messages matter less, so this drops info and debug lines.
  if (level > AV_LOG_WARNING) return;
  char line[1024];
  // FFmpeg prefixes a line only when the previous one ended; the decoder thread logs too.
  thread_local int printPrefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty()) Log::Debug("FFmpeg: " + std::string(text));
}

}  // namespace

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

int OpenLocalFile(AVFormatContext** format, const std::string& path) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const int result = avformat_open_input(format, path.c_str(), nullptr, &options);
  // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
  // success and failure alike.
  av_dict_free(&options);
  return result;
}

void RouteAvLogToEngineLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(ForwardAvLog); });
}

}  // namespace engine
