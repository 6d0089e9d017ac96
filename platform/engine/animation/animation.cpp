/*
 * Samples keyframed clips onto the owning object on each update and remembers the pose it had when
 * playback began. Play captures that pose into start_, OnUpdate moves time_ forward and hands it
 * to Apply, and Restore writes the pose back. playing_ says which clip is advancing, while posed_
 * outlives it, so the starting pose can still be put back after a clip ends or is stopped.
 */
#include "platform/engine/animation/animation.h"

#include <cmath>

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"

namespace engine {
namespace {

Vec3 Multiply(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

void Animation::AddClip(const AnimationClip& clip, std::string clipName) {
  if (clipName.empty()) clipName = clip.name;
  for (auto& [existing, stored] : clips_) {
    if (existing == clipName) {
      stored = clip;
      return;
    }
  }
  clips_.emplace_back(std::move(clipName), clip);
}

// The pointer leads into clips_, so an AddClip that grows the vector can leave it dangling.
const AnimationClip* Animation::Clip(std::string_view clipName) const {
  for (const auto& [existing, clip] : clips_) {
    if (existing == clipName) return &clip;
  }
  return nullptr;
}

bool Animation::Play(std::string_view clipName) {
  int index = -1;
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].first == clipName) index = static_cast<int>(i);
  }
  if (index < 0) {
    Log::Warning("Animation: " + Owner()->name + " has no clip \"" + std::string(clipName) + "\"");
    return false;
  }
  // The old pose goes back before Capture, otherwise relative curves would build on a half-played
  // one. A clip that already ended is not undone: its final values become the new start.
  if (playing_ >= 0) Restore();
  start_ = Capture();
  posed_ = index;
  playing_ = index;
  time_ = 0;
  Apply(clips_[index].second, 0);
  return true;
}

void Animation::Stop(bool restore) {
  playing_ = -1;
  if (restore) Restore();
}

bool Animation::IsPlaying(std::string_view clipName) const {
  return playing_ >= 0 && clips_[playing_].first == clipName;
}

void Animation::OnEnable() {
  if (!playAutomatically || clips_.empty()) return;
  Play(defaultClip.empty() ? std::string_view(clips_.front().first) : std::string_view(defaultClip));
}

void Animation::OnUpdate() {
  if (playing_ < 0) return;
  const AnimationClip& clip = clips_[playing_].second;
  float length = clip.Length();
  time_ += Time::DeltaTime();
  // A clip that does not loop is applied at exactly its length, so a long frame cannot skip the
  // last values. posed_ stays set for a later Stop(true).
  if (length <= 0 || (!clip.looping && time_ >= length)) {
    time_ = length;
    Apply(clip, length);
    playing_ = -1;
    return;
  }
  // Keeps the overshoot: with a length of 2, a time of 4.5 wraps to 0.5.
  if (time_ >= length) time_ = std::fmod(time_, length);
  Apply(clip, time_);
}

Animation::Pose Animation::Capture() const {
  const SceneObject* o = Owner();
  return {o->LocalPosition(), o->LocalEulerAngles().z, o->LocalScale(), Alpha()};
}

// Relative values build on start_, not on the current value, so frames do not accumulate: a start
// scale of 2 with a key of 1.5 gives 3 however often it is applied.
void Animation::Apply(const AnimationClip& clip, float time) {
  SceneObject* o = Owner();
  if (clip.position) {
    Vec3 p = clip.position->Evaluate(time);
    o->SetLocalPosition(clip.position->relative ? start_.position + p : p);
  }
  if (clip.rotation) {
    float r = clip.rotation->Evaluate(time);
    // Only z is replaced; x and y keep what the object has now.
    Vec3 euler = o->LocalEulerAngles();
    euler.z = clip.rotation->relative ? start_.rotation + r : r;
    o->SetLocalEulerAngles(euler);
  }
  if (clip.scale) {
    Vec3 s = clip.scale->Evaluate(time);
    o->SetLocalScale(clip.scale->relative ? Multiply(start_.scale, s) : s);
  }
  if (clip.alpha) {
    float a = clip.alpha->Evaluate(time);
    SetAlpha(clip.alpha->relative ? start_.alpha * a : a);
  }
}

// Writes back only what the clip has curves for, so changes made elsewhere to other properties
// survive. Clearing posed_ makes a second call do nothing.
void Animation::Restore() {
  if (posed_ < 0) return;
  const AnimationClip& clip = clips_[posed_].second;
  SceneObject* o = Owner();
  if (clip.position) o->SetLocalPosition(start_.position);
  if (clip.rotation) {
    Vec3 euler = o->LocalEulerAngles();
    euler.z = start_.rotation;
    o->SetLocalEulerAngles(euler);
  }
  if (clip.scale) o->SetLocalScale(start_.scale);
  if (clip.alpha) SetAlpha(start_.alpha);
  posed_ = -1;
}

// A canvas group fades the whole subtree, so it wins over the object's own picture.
float Animation::Alpha() const {
  if (auto* group = GetComponent<CanvasGroup>()) return group->alpha;
  if (auto* graphic = GetComponent<Graphic>()) return graphic->color.a;
  if (auto* sprite = GetComponent<SpriteRenderer>()) return sprite->color.a;
  return 1;
}

void Animation::SetAlpha(float value) {
  if (auto* group = GetComponent<CanvasGroup>()) {
    group->alpha = value;
  } else if (auto* graphic = GetComponent<Graphic>()) {
    graphic->color.a = value;
  } else if (auto* sprite = GetComponent<SpriteRenderer>()) {
    sprite->color.a = value;
  }
}

}  // namespace engine
