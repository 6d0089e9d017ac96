/*
 * Command line front end that turns its arguments into one AppIcon::Build call and returns its
 * status.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "tools/content_build/app_icon.h"

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 4; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  // atoi gives 0 for text that is not a number, so the search for 0 rejects such sizes too.
  if (argc < 5 || std::find(sizes.begin(), sizes.end(), 0) != sizes.end()) {
    engine::Log::Error("usage: pimbo_app_icon PIMBO_SVG OUT_DIR ICON_NAME SIZE...");
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  return content_build::AppIcon::Build(argv[1], argv[2], argv[3], sizes);
}
