#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

/// Plays named clips on its object, one at a time, on game time.
///
/// Stop() leaves the object where the clip had it, so a tween the game starts next
/// picks up from there and nothing fights it (the clip changes nothing once stopped);
/// Stop(true) puts back the values the object had when the clip started. Playing a
/// clip while another plays first puts those values back, so relative clips never drift.
class Animation : public Cloneable<Animation> {
 public:
  /// Plays `defaultClip` (the first clip when empty) whenever the object becomes active.
  bool playAutomatically = false;
  std::string defaultClip;

  /// Adds a copy of the clip under `clipName` (the clip's own name when empty),
  /// replacing a clip of the same name.
  void AddClip(const AnimationClip& clip, std::string clipName = {});
  /// The clip of that name, or null.
  const AnimationClip* Clip(std::string_view clipName) const;

  /// Plays the clip from its start; false (with a warning) when there is no such clip.
  bool Play(std::string_view clipName);
  void Stop(bool restore = false);
  bool IsPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view clipName) const;
  /// Seconds into the playing clip.
  float Time() const { return time_; }

  void OnEnable() override;
  void OnUpdate() override;

 private:
  /// What a clip may change, as it stood when the clip started.
  struct Pose {
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    float alpha = 1;
  };

  Pose Capture() const;
  void Apply(const AnimationClip& clip, float time);
  void Restore();
  float Alpha() const;
  void SetAlpha(float value);

  std::vector<std::pair<std::string, AnimationClip>> clips_;
  int playing_ = -1;
  int posed_ = -1;  // the clip whose starting pose `start_` holds, until it is put back
  float time_ = 0;
  Pose start_;
};

}  // namespace engine
