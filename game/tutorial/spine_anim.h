#pragma once

#include <string>
#include <vector>

namespace JVT::Animation {

/// One animation of a skeleton as a screen asks for it: its name and the times of its events.
struct SpineAnim {
  /// The animation's name in the skeleton data.
  std::string animName;
  /// Seconds from the animation's start, ascending, at which OnEvent is raised.
  std::vector<float> eventTime;
};

}  // namespace JVT::Animation
