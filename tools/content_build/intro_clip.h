#pragma once

#include <filesystem>
#include <string>

#include "tools/content_build/rig_animation.h"
#include "tools/content_build/svg_document.h"

namespace content_build {

/// The intro video: the mascot's clip drawn frame by frame over a background picture and
/// encoded by the ffmpeg program.
class IntroClip {
 public:
  /// False after logging when a frame cannot be drawn or ffmpeg fails.
  static bool Render(const RigClip& clip, const SvgDocument& rig, const std::string& rigSource,
                     const SvgDocument& background, const std::string& backgroundSource,
                     const std::filesystem::path& output, const std::string& ffmpeg);
};

}  // namespace content_build
