/*
 * Turns pairs of option name and value into the settings for building the ads, answers an
 * incomplete set with the usage text and exit status 2, and otherwise returns the build's own
 * status.
 */
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/engine/core/log.h"
#include "tools/content_build/house_ads.h"

int main(int argc, char** argv) {
  // A dead encoder must not kill the build through SIGPIPE; the write fails instead.
  std::signal(SIGPIPE, SIG_IGN);
  content_build::HouseAdsOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--source")
      options.source = value;
    else if (arg == "--data")
      options.data = value;
    else if (arg == "--sounds")
      options.sounds = value;
    else if (arg == "--out")
      options.out = value;
    else if (arg == "--sdk-out")
      options.sdkOut = value;
    else if (arg == "--ffmpeg")
      options.ffmpeg = value;
    else
      options.source.clear();
  }
  // The program name counts in argc, so whole pairs make it odd: two options give 5, while 4 means
  // a last name without its value, which the loop skipped.
  if (argc % 2 == 0 || options.source.empty() || options.data.empty() || options.sounds.empty() ||
      options.out.empty()) {
    engine::Log::Error(
        "usage: pimbo_house_ads --source CONTENT_DIR --data TOOL_DATA_DIR --sounds BUILT_SOUNDS_DIR "
        "--out CREATIVES_DIR [--sdk-out SDK_CREATIVES_DIR] [--ffmpeg PATH]");
    return 2;
  }
  options.threads = 2;
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  return content_build::HouseAds(options).Run();
}
