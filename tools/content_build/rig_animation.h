#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "tools/content_build/svg_document.h"

namespace content_build {

/// One authored animation of a rig: keyframed transforms of its groups, rendered frame by frame.
/// Keys are full poses of a part (a value a key leaves out is the rest value), eased smoothly
/// from key to key; a looping clip ends on a key equal to its first so that it cycles cleanly.
struct RigClip {
  struct Key {
    double frame = 0;
    double rotate = 0;      ///< degrees, clockwise on screen, about the part's pivot
    double x = 0, y = 0;    ///< translation in viewBox units
    double sx = 1, sy = 1;  ///< scale about the pivot
    double opacity = 1;
  };
  /// Frame ranges [first, last] during which a part is shown (or hidden).
  using Ranges = std::vector<std::pair<int, int>>;

  std::string name;
  std::string rig;  ///< rig key in the animation file
  int frames = 1;
  double fps = 16;
  engine::Rect view;  ///< the part of the rig's canvas that each frame shows
  int width = 512, height = 512;
  engine::Vec2 rootPivot;  ///< pivot of the "root" track, which moves the whole drawing
  std::map<std::string, std::vector<Key>> tracks;
  std::map<std::string, Ranges> show, hide;

  /// Reads one clip; absent with the reason in *error.
  static std::optional<RigClip> Parse(const std::string& name, const nlohmann::json& data,
                                      std::string* error);
  /// The part's pose at a frame.
  Key PoseAt(const std::string& part, double frame) const;
  /// The rig's SVG text for one frame. Parts the rig lacks make `missing` non-empty.
  std::string FrameSvg(const SvgDocument& rig, int frame, std::vector<std::string>* missing) const;

 private:
  static std::optional<RigClip> ParseFields(const std::string& name, const nlohmann::json& data,
                                            std::string* error);
};

}  // namespace content_build
