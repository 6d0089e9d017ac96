#pragma once

#include <string>

namespace engine {

/// FFmpeg's text for an error code (av_err2str is C only).
std::string AvErrorText(int error);

/// Sends FFmpeg's own warnings and errors to the engine's log as debug lines instead of
/// standard error; safe to call from every place that opens a file with FFmpeg.
void RouteAvLogToEngineLog();

}  // namespace engine
