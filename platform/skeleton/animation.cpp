/*
 * Poses a skeleton from keyed timelines at a given time. KeyAt finds the key in force by binary
 * search, and ValueAt blends it with the next key through the key's curve, using the Mix overload
 * for the value's type. Attachments take the key's name as it is, without blending. Keys must be
 * sorted by time, and a timeline given to Apply needs at least one key and a valid bone or slot
 * index.
 */
#include "platform/skeleton/animation.h"

#include <algorithm>

#include "platform/skeleton/skeleton.h"

namespace skeleton {
namespace {

engine::Vec2 Mix(engine::Vec2 a, engine::Vec2 b, float t) {
  return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t)};
}
engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return engine::Lerp(a, b, t);
}
float Mix(float a, float b, float t) {
  return engine::Lerp(a, b, t);
}

/// The index of the last key at or before `time` (which is not before the first key).
template <typename V>
size_t KeyAt(const std::vector<Key<V>>& keys, float time) {
  // With keys at 0, 1 and 2, time 1 finds the key at 2 as the first later one, which gives index
  // 1. Of several keys at the same time, the last one counts.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key<V>& key) { return t < key.time; });
  return next == keys.begin() ? 0 : static_cast<size_t>(next - keys.begin()) - 1;
}

template <typename V>
V ValueAt(const std::vector<Key<V>>& keys, float time) {
  size_t i = KeyAt(keys, time);
  const Key<V>& key = keys[i];
  // The second test also covers a time before the first key, where KeyAt gives 0 and t would be
  // negative.
  if (i + 1 == keys.size() || time <= key.time) return key.value;
  const Key<V>& next = keys[i + 1];
  float span = next.time - key.time;
  // Keys at 1 and 3 with time 1.5 give a span of 2 and t = 0.25, which the curve then reshapes.
  float t = span > 0 ? (time - key.time) / span : 1.0f;
  return Mix(key.value, next.value, key.curve.Apply(t));
}

template <typename V>
float LastTime(const std::vector<Key<V>>& keys, float soFar) {
  return keys.empty() ? soFar : std::max(soFar, keys.back().time);
}

template <typename Timeline>
bool Started(const Timeline& timeline, float time) {
  return time >= timeline.keys.front().time;
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
  std::vector<Bone>& bones = skeleton.Bones();
  for (const RotateTimeline& timeline : rotations) {
    if (!Started(timeline, time)) continue;
    Bone& bone = bones[static_cast<size_t>(timeline.bone)];
    // Starts from the setup rotation, not the current one, so repeated calls do not add up: setup
    // 30 with a key value of 10 gives 40 each time.
    bone.rotation = bone.data->rotation + ValueAt(timeline.keys, time);
  }
  for (const Vec2Timeline& timeline : translations) {
    if (!Started(timeline, time)) continue;
    Bone& bone = bones[static_cast<size_t>(timeline.bone)];
    bone.position = bone.data->position + ValueAt(timeline.keys, time);
  }
  for (const Vec2Timeline& timeline : scales) {
    if (!Started(timeline, time)) continue;
    Bone& bone = bones[static_cast<size_t>(timeline.bone)];
    bone.scale = bone.data->scale * ValueAt(timeline.keys, time);
  }
  for (const ColorTimeline& timeline : colors) {
    if (!Started(timeline, time)) continue;
    skeleton.Slots()[static_cast<size_t>(timeline.slot)].color = ValueAt(timeline.keys, time);
  }
  for (const AttachmentTimeline& timeline : attachments) {
    if (!Started(timeline, time)) continue;
    const std::string& name = timeline.keys[KeyAt(timeline.keys, time)].value;
    Slot& slot = skeleton.Slots()[static_cast<size_t>(timeline.slot)];
    // Comparing names first means SetAttachment runs on a change and not on every call.
    if (slot.attachmentName != name) skeleton.SetAttachment(timeline.slot, name);
  }
}

float Animation::LastKeyTime() const {
  float last = 0;
  for (const RotateTimeline& timeline : rotations) last = LastTime(timeline.keys, last);
  for (const Vec2Timeline& timeline : translations) last = LastTime(timeline.keys, last);
  for (const Vec2Timeline& timeline : scales) last = LastTime(timeline.keys, last);
  for (const AttachmentTimeline& timeline : attachments) last = LastTime(timeline.keys, last);
  for (const ColorTimeline& timeline : colors) last = LastTime(timeline.keys, last);
  return last;
}

}  // namespace skeleton
