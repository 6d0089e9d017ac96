/*
 * Reads the command line into BuildOptions, one flag and value at a time, and hands over to
 * ContentBuild, whose Run result becomes the exit code.
 */
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/engine/core/log.h"
#include "tools/content_build/content_build.h"

namespace {

void Usage() {
  engine::Log::Error(
      "usage: pimbo_content_build --source CONTENT_DIR --out BUILT_DIR --data TOOL_DATA_DIR [--jobs N] "
      "[--ffmpeg PATH]");
}

}  // namespace

int main(int argc, char** argv) {
  // A dead encoder must not kill the build through SIGPIPE; the write fails instead.
  std::signal(SIGPIPE, SIG_IGN);
  content_build::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Each flag takes a value, so a flag in last place is a usage error and exits with 2, as do an
    // unknown flag and a missing source, out or data folder. With "--jobs 4" the loop reads
    // "--jobs" here, then steps i on to "4".
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    std::string value = argv[++i];
    if (arg == "--source")
      options.source = value;
    else if (arg == "--out")
      options.out = value;
    else if (arg == "--data")
      options.data = value;
    else if (arg == "--ffmpeg")
      options.ffmpeg = value;
    else if (arg == "--jobs")
      options.threads = std::atoi(value.c_str());
    else {
      Usage();
      return 2;
    }
  }
  if (options.source.empty() || options.out.empty() || options.data.empty()) {
    Usage();
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  return content_build::ContentBuild(options).Run();
}
