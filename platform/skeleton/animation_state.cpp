/*
 * Keeps the entries in a vector indexed by track number and turns elapsed time into poses.
 * SetAnimation fills a track, Update moves the entries' times on, and Apply poses from track 0
 * upwards, so a higher track overwrites what a lower one set. Entries only point to their
 * Animation, which must outlive them, as the SkeletonData must outlive the state.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/log.h"
#include "platform/skeleton/skeleton.h"

namespace skeleton {

TrackEntry::TrackEntry(const Animation& animation_, int track_, bool loop_)
    : animation(&animation_), track(track_), loop(loop_) {}

float TrackEntry::AnimationTime() const {
  float duration = animation->duration;
  // Also keeps a zero duration away from fmod, which would return NaN.
  if (duration <= 0) return 0;
  if (!loop) return std::min(trackTime, duration);
  // With a duration of 2, a track time of 5 gives 1, and exactly 4 gives 0: the start, not the
  // end.
  return std::fmod(trackTime, duration);
}

AnimationState::AnimationState(const SkeletonData& data_) : data(&data_) {}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* animation = data->FindAnimation(name);
  if (animation == nullptr) {
    std::string skeleton = data->name.empty() ? "Skeleton" : "Skeleton " + data->name;
    engine::Log::Warning(skeleton + ": no animation \"" + std::string(name) + "\"");
    return nullptr;
  }
  return SetAnimation(track, *animation, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
  if (track < 0) return nullptr;
  // Tracks skipped over hold null, which is why Update and Apply test each entry.
  if (tracks.size() <= static_cast<size_t>(track)) tracks.resize(static_cast<size_t>(track) + 1);
  auto& slot = tracks[static_cast<size_t>(track)];
  slot = std::make_unique<TrackEntry>(animation, track, loop);
  // A listener that starts a higher track may resize the vector and leave slot dangling, so slot
  // is not used after this call.
  OnStart.Raise(*slot);
  // A listener may have replaced or cleared this very track.
  return GetCurrent(track);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return nullptr;
  return tracks[static_cast<size_t>(track)].get();
}

void AnimationState::ClearTrack(int track) {
  if (track >= 0 && static_cast<size_t>(track) < tracks.size()) tracks[static_cast<size_t>(track)].reset();
}

void AnimationState::ClearTracks() {
  tracks.clear();
}

void AnimationState::Update(float delta) {
  for (auto& entry : tracks) {
    if (entry) entry->trackTime += delta * timeScale * entry->timeScale;
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  for (const auto& entry : tracks) {
    if (entry) entry->animation->Apply(skeleton, entry->AnimationTime());
  }
}

}  // namespace skeleton
