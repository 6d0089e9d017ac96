#pragma once

#include <string>

struct AVFormatContext;

namespace engine {

/// FFmpeg's text for an error code (av_err2str is C only).
std::string AvErrorText(int error);

/// Opens a local file for reading; FFmpeg's network protocols stay off, so a content path
/// can never make the game wait on the network. Returns FFmpeg's error code.
int OpenLocalFile(AVFormatContext** format, const std::string& path);

/// Sends FFmpeg's own warnings and errors to the engine's log as debug lines instead of
/// standard error; safe to call from every place that opens a file with FFmpeg.
void RouteAvLogToEngineLog();

}  // namespace engine
