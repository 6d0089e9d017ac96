#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/skeleton/curve.h"

namespace skeleton {

class Skeleton;

/// One key of a timeline: its time, its value and the curve towards the next key.
template <typename V>
struct Key {
  float time = 0;
  V value{};
  Curve curve;
};

/// Keys of one bone's rotation, in degrees added to the setup rotation.
struct RotateTimeline {
  int bone = 0;
  std::vector<Key<float>> keys;
};

/// Keys of one bone's translation (added to the setup position) or scale (multiplying the
/// setup scale).
struct Vec2Timeline {
  int bone = 0;
  std::vector<Key<engine::Vec2>> keys;
};

/// Keys of the attachment a slot shows; an empty name shows none. Steps from key to key.
struct AttachmentTimeline {
  int slot = 0;
  std::vector<Key<std::string>> keys;
};

/// Keys of a slot's colour (the tint of its attachment).
struct ColorTimeline {
  int slot = 0;
  std::vector<Key<engine::Color>> keys;
};

/// A named animation: timelines that pose a skeleton's bones and slots at a time.
class Animation {
 public:
  std::string name;
  /// Seconds; a looping animation starts again after it.
  float duration = 0;
  std::vector<RotateTimeline> rotations;
  std::vector<Vec2Timeline> translations;
  std::vector<Vec2Timeline> scales;
  std::vector<AttachmentTimeline> attachments;
  std::vector<ColorTimeline> colors;

  /// Poses what the timelines key at `time` (seconds from the start); what they leave out
  /// keeps its current pose. A timeline changes nothing before its first key and holds its
  /// last key's value after it.
  void Apply(Skeleton& skeleton, float time) const;
  /// The time of the last key of any timeline.
  float LastKeyTime() const;
};

}  // namespace skeleton
