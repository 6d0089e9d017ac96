#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content_build/catalogue.h"
#include "tools/content_build/rig_animation.h"

namespace content_build {

/// One picture per theme showing everything the build made for it, to check by eye: every level's
/// pictures, outline with numbered points and segments, pieces apart and put together, stickers
/// and answers, then the mascot's and the vehicle's frames.
class ContactSheet {
 public:
  /// Reads the built sprites under `root` and writes `root/output`; false after logging.
  static bool Build(const std::filesystem::path& root, const ThemeSource& theme,
                    const std::vector<const RigClip*>& clips, const std::string& output);
};

}  // namespace content_build
