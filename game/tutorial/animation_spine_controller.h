#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/tutorial/spine_anim.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace skeleton {
class AnimationState;
class Skeleton;
class SkeletonGraphic;
class SkeletonRenderer;
}  // namespace skeleton

namespace JVT::Animation {

/// Plays named animations one at a time on the skeleton (world renderer or UI graphic) of its
/// object and tells when each starts, reaches its event times and ends. The ends and events
/// are timed here, on game time that passes while not paused; the runtime only plays, clears
/// and changes speed. Nothing happens before InitValue.
class AnimationSpineController : public engine::Component {
 public:
  /// The animation's name, right after it started.
  engine::Event<const std::string&> OnStartAnim;
  /// The animation's name and the index of the event time reached.
  engine::Event<const std::string&, int> OnEvent;
  /// The animation's name, and true when it was stopped or replaced, false when a
  /// non-looping animation ran to its end.
  engine::Event<const std::string&, bool> OnEndAnim;

  engine::Ref<skeleton::SkeletonRenderer> skeletonAnimation;
  engine::Ref<skeleton::SkeletonGraphic> skeletonGraphic;
  /// While true the timers stand still (and so does the runtime's playback).
  bool isPause = false;
  bool loop = false;
  engine::RoutineHandle eventAnimCorou;
  engine::RoutineHandle endAnimCorou;
  /// The playing animation; empty when none.
  std::string currentAnim;
  /// The playback speed restored when un-pausing.
  float timeScaleDefault = 1;
  /// Where the timers run; set by InitValue.
  engine::Ref<engine::Component> host;
  bool isInit = false;

  /// Read through the runtime component found by InitValue; null before it or without one.
  skeleton::AnimationState* AnimationState() const;
  skeleton::Skeleton* Skeleton() const;

  /// Once: takes the world renderer on this object, else the UI graphic, resets the skeleton
  /// to its setup pose whenever an animation starts on it, and runs the timers on `host`
  /// (this controller when null). Without a runtime that has skeleton data it warns and stays
  /// uninitialised.
  void InitValue(engine::Component* hostComponent = nullptr);
  /// Plays the animation on track 0, replacing (and ending) the current one; `onComplete`
  /// runs when a non-looping animation ends by itself. An animation the skeleton lacks lasts 0 s.
  void PlayAnimation(const SpineAnim& spineAnim, bool isLoop, bool hasEvent,
                     std::function<void()> onComplete = {});
  /// Ends the current animation as interrupted; the runtime's track is left as it is.
  void StopCurrentAnimation();
  void PauseAnim(bool _isPause);
  void SetSkin(const std::string& skin);
  /// The world renderer's sorting layer (and order); the engine numbers its sorting layers.
  void SetAnimOrder(int sortingLayer, int sortingOrder);
  void SetAnimOrder(int sortingLayer);

  void OnDestroy() override;

 private:
  engine::Routine EventTimer(std::string animName, std::vector<float> eventTime, uint64_t play);
  engine::Routine EndTimer(std::string animName, float duration, std::function<void()> onComplete);
  void StopTimers();

  engine::Subscription startSubscription;
  /// Counts plays and stops: a timer whose listener replaced or stopped its animation ends there.
  uint64_t playCount = 0;
};

}  // namespace JVT::Animation
