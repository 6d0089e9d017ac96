#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/event.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace skeleton {

class Skeleton;

/// One animation playing on a track.
class TrackEntry {
 public:
  TrackEntry(const Animation& animation, int track, bool loop);

  const Animation& GetAnimation() const { return *animation; }
  int Track() const { return track; }
  bool Loop() const { return loop; }
  /// The animation's length in seconds (one pass of a looping one).
  float Duration() const { return animation->duration; }
  /// Seconds played on this entry, under both time scales.
  float TrackTime() const { return trackTime; }
  /// Where in the animation the pose is taken: wrapped for a loop, held at the end otherwise.
  float AnimationTime() const;
  /// A non-looping entry that reached its end; it then holds its last pose.
  bool IsComplete() const { return !loop && trackTime >= animation->duration; }

  /// This entry's own speed, multiplied with the state's.
  float timeScale = 1;

 private:
  friend class AnimationState;
  const Animation* animation;
  int track;
  bool loop;
  float trackTime = 0;
};

/// Plays animations of one SkeletonData on tracks: each Apply poses a skeleton from every
/// track in turn, higher tracks over lower ones. Track entries belong to the state: a pointer
/// handed out stays good until its track is replaced or cleared.
class AnimationState {
 public:
  explicit AnimationState(const SkeletonData& data);

  /// Plays the named animation on the track from its start, replacing what played there, and
  /// raises OnStart before it returns the entry then playing on the track. Null (and nothing
  /// changes) when there is no such animation.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
  /// The entry playing on the track; null when none.
  TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();

  /// Advances every track by `delta` seconds times timeScale.
  void Update(float delta);
  /// Poses the skeleton from every track (bones and slots its timelines key; the rest stay).
  void Apply(Skeleton& skeleton) const;

  /// Playback speed of every track: 0 holds the pose, 2 plays twice as fast.
  float timeScale = 1;
  /// Raised with the new entry whenever an animation starts on a track.
  engine::Event<TrackEntry&> OnStart;

 private:
  const SkeletonData* data;
  std::vector<std::unique_ptr<TrackEntry>> tracks;
};

}  // namespace skeleton
