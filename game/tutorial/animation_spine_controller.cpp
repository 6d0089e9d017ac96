/*
 * Plays one animation at a time on track 0 and times its events and its end with two routines.
 * InitValue must succeed first, as it finds the runtime and the host of the routines.
 * PlayAnimation ends the former animation, starts the new one and then its timers; the end is told
 * either by StopCurrentAnimation or by EndTimer. Listeners may call back into the controller
 * during an event, so playCount gives each play a number by which older code sees that it is out
 * of date.
 */
#include "game/tutorial/animation_spine_controller.h"

#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace JVT::Animation {
namespace {

// Sixty frames of 1/60 s add up, in floats, to a hair under a second.
constexpr float kTolerance = 1e-4f;

}  // namespace

skeleton::AnimationState* AnimationSpineController::AnimationState() const {
  if (skeleton::SkeletonRenderer* renderer = skeletonAnimation.Get()) return renderer->GetAnimationState();
  if (skeleton::SkeletonGraphic* graphic = skeletonGraphic.Get()) return graphic->GetAnimationState();
  return nullptr;
}

skeleton::Skeleton* AnimationSpineController::Skeleton() const {
  if (skeleton::SkeletonRenderer* renderer = skeletonAnimation.Get()) return renderer->GetSkeleton();
  if (skeleton::SkeletonGraphic* graphic = skeletonGraphic.Get()) return graphic->GetSkeleton();
  return nullptr;
}

void AnimationSpineController::InitValue(engine::Component* hostComponent) {
  // A later call changes nothing, not even the host. After a failure isInit stays false, so the
  // call can be repeated once a skeleton is there.
  if (isInit) return;
  skeletonAnimation = GetComponent<skeleton::SkeletonRenderer>();
  if (!skeletonAnimation) skeletonGraphic = GetComponent<skeleton::SkeletonGraphic>();
  skeleton::AnimationState* state = AnimationState();
  if (state == nullptr) {
    engine::Log::Warning("AnimationSpineController on " + Owner()->name + ": no skeleton to animate");
    return;
  }
  isPause = false;
  // Without the reset, bones and slots that the new animation does not key would keep the pose the
  // last one left.
  startSubscription = state->OnStart.Subscribe([this](skeleton::TrackEntry&) {
    if (skeleton::Skeleton* posed = Skeleton()) posed->SetToSetupPose();
  });
  currentAnim.clear();
  host = hostComponent != nullptr ? hostComponent : this;
  isInit = true;
}

void AnimationSpineController::PlayAnimation(const SpineAnim& spineAnim, bool isLoop, bool hasEvent,
                                             std::function<void()> onComplete) {
  if (!isInit || !host) return;
  StopCurrentAnimation();
  // Listeners below may replace or stop the animation just started.
  uint64_t play = ++playCount;
  currentAnim = spineAnim.animName;
  loop = isLoop;
  skeleton::TrackEntry* trackEntry = AnimationState()->SetAnimation(0, spineAnim.animName, isLoop);
  // An animation that gave no track entry lasts 0 s, so EndTimer ends it without waiting for a
  // frame.
  float duration = trackEntry != nullptr ? trackEntry->Duration() : 0;
  OnStartAnim.Raise(spineAnim.animName);
  // If a listener of OnStartAnim played or stopped something, playCount has moved on and this play
  // must not start its timers.
  if (hasEvent && play == playCount) {
    eventAnimCorou = host->StartRoutine(EventTimer(spineAnim.animName, spineAnim.eventTime, play));
  }
  // A looping animation has no end timer: it ends only when stopped or replaced, and its
  // onComplete is not called.
  if (!isLoop && play == playCount) {
    endAnimCorou = host->StartRoutine(EndTimer(spineAnim.animName, duration, std::move(onComplete)));
  }
}

void AnimationSpineController::StopCurrentAnimation() {
  if (!isInit) return;
  if (!currentAnim.empty()) {
    StopTimers();
    // The stop may come from a listener inside EventTimer; the new count makes that routine leave
    // after its raise.
    ++playCount;
    // The name is moved out before the event, so a listener that calls stop again finds nothing
    // playing and no second end is raised.
    std::string ended = std::exchange(currentAnim, std::string());
    OnEndAnim.Raise(ended, true);
  }
  currentAnim.clear();
}

void AnimationSpineController::PauseAnim(bool _isPause) {
  skeleton::AnimationState* state = AnimationState();
  if (!isInit || state == nullptr) {
    engine::Log::Warning("AnimationSpineController: PauseAnim before InitValue");
    return;
  }
  isPause = _isPause;
  // Un-pausing restores timeScaleDefault, so a speed set directly on the state is lost.
  state->timeScale = isPause ? 0 : timeScaleDefault;
}

void AnimationSpineController::SetSkin(const std::string& skin) {
  skeleton::Skeleton* posed = Skeleton();
  if (!isInit || posed == nullptr) {
    engine::Log::Warning("AnimationSpineController: SetSkin before InitValue");
    return;
  }
  if (!posed->SetSkin(skin)) engine::Log::Warning("AnimationSpineController: no skin \"" + skin + "\"");
  // Slots take their attachments again from the setup pose, so those of the new skin appear in
  // place of the old ones.
  posed->SetSlotsToSetupPose();
  if (skeleton::SkeletonGraphic* graphic = skeletonGraphic.Get()) graphic->Refresh();
}

// Has no effect when the skeleton is a UI graphic.
void AnimationSpineController::SetAnimOrder(int sortingLayer, int sortingOrder) {
  if (skeleton::SkeletonRenderer* renderer = skeletonAnimation.Get()) {
    renderer->sortingLayer = sortingLayer;
    renderer->sortingOrder = sortingOrder;
  }
}

void AnimationSpineController::SetAnimOrder(int sortingLayer) {
  if (skeleton::SkeletonRenderer* renderer = skeletonAnimation.Get()) renderer->sortingLayer = sortingLayer;
}

void AnimationSpineController::OnDestroy() {
  // Timers on another host would otherwise outlive this controller.
  StopTimers();
}

void AnimationSpineController::StopTimers() {
  engine::World::StopRoutine(eventAnimCorou);
  engine::World::StopRoutine(endAnimCorou);
  eventAnimCorou = {};
  endAnimCorou = {};
}

// Each timer counts from 0, adding the frame's game time (unless paused) in the frame it
// begins and once per frame after; one that is reached hands the rest of the frame to the next.
engine::Routine AnimationSpineController::EventTimer(std::string animName, std::vector<float> eventTime,
                                                     uint64_t play) {
  // The name and times are held by value, since the routine outlives the caller's SpineAnim.
  for (size_t i = 0; i < eventTime.size(); ++i) {
    // Event times count from the start of the animation, so each wait is the gap to the one
    // before: 0.5 and 1.2 give waits of 0.5 and 0.7. They should ascend; a gap of zero or less is
    // reached at once.
    float wait = i == 0 ? eventTime[0] : eventTime[i] - eventTime[i - 1];
    float timer = 0;
    while (true) {
      if (!isPause) timer += engine::Time::DeltaTime();
      if (timer + kTolerance >= wait) break;
      co_await engine::Wait::NextFrame();
    }
    OnEvent.Raise(animName, static_cast<int>(i));
    // The listener may have replaced or stopped the animation; the remaining times belong to the
    // old play and are dropped.
    if (play != playCount) co_return;
  }
}

engine::Routine AnimationSpineController::EndTimer(std::string animName, float duration,
                                                   std::function<void()> onComplete) {
  float timer = 0;
  while (true) {
    if (!isPause) timer += engine::Time::DeltaTime();
    if (timer + kTolerance >= duration) break;
    co_await engine::Wait::NextFrame();
  }
  // Emptied before the event: a listener that plays the next animation would otherwise raise a
  // second end for this one and stop this routine before onComplete.
  currentAnim.clear();
  // Tracks are cleared before the listeners run, or an animation they start would be wiped.
  if (skeleton::AnimationState* state = AnimationState()) state->ClearTracks();
  OnEndAnim.Raise(animName, false);
  if (onComplete) onComplete();
}

}  // namespace JVT::Animation
