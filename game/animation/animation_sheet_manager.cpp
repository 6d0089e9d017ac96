/*
 * Steps through a list of sprites on a timer and writes each one to an image or a sprite renderer.
 * The public overloads funnel into one template, which packs frames, target and callbacks into a
 * state object. Loop moves that state into a tick closure, and RepeatCall is the coroutine on the
 * host that calls the tick until it is stopped. A finite animation ends from inside its own tick:
 * TickRestart or TickYoyo counts the passes and calls Complete, which stops the routine through
 * the handle kept in the state.
 */
#include "game/animation/animation_sheet_manager.h"

#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/image.h"

namespace AnimationSheet {

using engine::RoutineHandle;

RoutineHandle AnimationSheetManager::PlayAnimationFPS(engine::Image* image,
                                                      const std::vector<engine::Sprite*>& listSpriteInput,
                                                      float fps, engine::Component* mono, OnRun onRun,
                                                      OnComplete onComplete, bool isUsingUnscaleTime,
                                                      int loop, LoopType loopType) {
  return DoPlayAnimationFPS(image, listSpriteInput, fps, mono, std::move(onRun), std::move(onComplete),
                            isUsingUnscaleTime, loop, loopType);
}

RoutineHandle AnimationSheetManager::PlayAnimationFPS(engine::SpriteRenderer* spriteRenderer,
                                                      const std::vector<engine::Sprite*>& listSpriteInput,
                                                      float fps, engine::Component* mono, OnRun onRun,
                                                      OnComplete onComplete, bool isUsingUnscaleTime,
                                                      int loop, LoopType loopType) {
  return DoPlayAnimationFPS(spriteRenderer, listSpriteInput, fps, mono, std::move(onRun),
                            std::move(onComplete), isUsingUnscaleTime, loop, loopType);
}

RoutineHandle AnimationSheetManager::PlayAnimationTime(engine::SpriteRenderer* spriteRenderer,
                                                       const std::vector<engine::Sprite*>& listSpriteInput,
                                                       float time, engine::Component* mono, OnRun onRun,
                                                       OnComplete onComplete, bool isUsingUnscaleTime,
                                                       int loop, LoopType loopType) {
  // The rate is frames divided by seconds: 12 sprites in 0.5 s give 24 per second. An empty list
  // or a negative time gives a rate that is not positive, which DoPlayAnimationFPS refuses.
  return PlayAnimationFPS(spriteRenderer, listSpriteInput, static_cast<float>(listSpriteInput.size()) / time,
                          mono, std::move(onRun), std::move(onComplete), isUsingUnscaleTime, loop, loopType);
}

RoutineHandle AnimationSheetManager::PlayAnimationTime(engine::Image* image,
                                                       const std::vector<engine::Sprite*>& listSpriteInput,
                                                       float time, engine::Component* mono, OnRun onRun,
                                                       OnComplete onComplete, bool isUsingUnscaleTime,
                                                       int loopCount, LoopType loopType) {
  return PlayAnimationFPS(image, listSpriteInput, static_cast<float>(listSpriteInput.size()) / time, mono,
                          std::move(onRun), std::move(onComplete), isUsingUnscaleTime, loopCount, loopType);
}

void AnimationSheetManager::StopAnimation(engine::Component* mono, RoutineHandle corou) {
  // The empty handle returned for a refused animation may be passed here, and so may a null host.
  if (mono == nullptr || !corou) return;
  mono->StopRoutine(corou);
}

template <class Target>
RoutineHandle AnimationSheetManager::DoPlayAnimationFPS(Target* target,
                                                        const std::vector<engine::Sprite*>& listSpriteInput,
                                                        float fps, engine::Component* mono, OnRun onRun,
                                                        OnComplete onComplete, bool isUsingUnscaleTime,
                                                        int loop, LoopType loopType) {
  // A sheet with no frames or a rate that is not positive would tick on nothing for ever.
  if (mono == nullptr || listSpriteInput.empty() || !(fps > 0)) {
    // The condition is written as !(fps > 0) so that NaN is refused too; fps <= 0 would let it
    // through. The caller gets an empty handle and onComplete is not called.
    engine::Log::Error("Sprite sheet animation needs a host, at least one frame and a positive rate");
    return {};
  }
  auto state = std::make_unique<AnimationState>();
  state->loopType = loopType;
  state->sheetLength = static_cast<int>(listSpriteInput.size());
  state->loop = loop;
  state->onComplete = std::move(onComplete);
  state->mono = mono;
  // The frames are copied: the caller may change its list while the animation plays.
  state->onRun = [frames = listSpriteInput, targetRef = engine::Ref<Target>(target),
                  onRun = std::move(onRun)](int k) {
    // A target destroyed mid-animation is skipped; the host decides when the routine ends.
    if (Target* shown = targetRef.Get()) shown->sprite = frames[static_cast<size_t>(k)];
    // The callback still gets its index when the target is gone, so code that counts frames keeps
    // working.
    if (onRun) onRun(k);
  };
  // The rate becomes a period: 25 frames per second tick every 0.04 s.
  return Loop(std::move(state), 1.0f / fps, isUsingUnscaleTime);
}

RoutineHandle AnimationSheetManager::Loop(std::unique_ptr<AnimationState> state, float timeRate,
                                          bool isUsingUnscaleTime) {
  // Taken before the move below, which empties the unique_ptr. The state object itself stays where
  // it is, so this pointer can still reach mono and corou.
  AnimationState* running = state.get();
  // Both ticks raise the counter before showing a frame, so -1 makes the first tick show frame 0.
  running->frameCount = -1;
  running->loopCount = 0;
  running->yoyoB = true;
  auto tick = [state = std::move(state)] {
    if (state->loopType == LoopType::Yoyo) {
      TickYoyo(*state);
    } else {
      TickRestart(*state);
    }
  };
  RoutineHandle handle =
      running->mono->StartRoutine(RepeatCall(timeRate, std::move(tick), isUsingUnscaleTime));
  // An empty handle means the routine never started (or already ended) and took the state with it.
  if (handle) running->corou = handle;
  return handle;
}

// A template rather than std::function because the tick closure owns a unique_ptr and can only be
// moved, while std::function needs a copyable callable.
template <class Action>
engine::Routine AnimationSheetManager::RepeatCall(float timeRate, Action action, bool isUsingUnscaleTime) {
  // The clock read here has to match the kind of wait chosen at the end of the loop; mixing scaled
  // and real time would put the schedule off whenever the time scale is not 1.
  auto now = [isUsingUnscaleTime] {
    return isUsingUnscaleTime ? engine::Time::UnscaledTime() : engine::Time::TimeSinceStart();
  };
  // Ticks keep to a schedule from the start, so a period that is not a whole number of
  // frames does not stretch the animation by the rounding of every wait.
  double due = now();
  while (true) {
    action();
    // Adding to due rather than to the current time absorbs late wake-ups: with a 0.04 s period, a
    // tick due at 0.04 that runs at 0.05 waits only 0.03 s, until 0.08.
    due += timeRate;
    // After a long frame the schedule starts afresh: catching up would race through frames.
    if (due <= now()) due = now() + timeRate;
    if (isUsingUnscaleTime) {
      co_await engine::Wait::RealSeconds(due - now());
    } else {
      co_await engine::Wait::Seconds(due - now());
    }
  }
}

// With 3 frames and loop 2 the ticks show 0, 1, 2, 0, 1, 2 and the seventh completes, so the last
// frame keeps its full period before onComplete. A loop of -1 is not matched, since the count
// rises from 0.
void AnimationSheetManager::TickRestart(AnimationState& state) {
  if (++state.frameCount == state.sheetLength) {
    state.frameCount = 0;
    if (++state.loopCount == state.loop) {
      Complete(state);
      return;
    }
  }
  state.onRun(state.frameCount);
}

// With 3 frames this shows 0, 1, 2, 2, 1, 0, 0, 1 and so on: the end frame is repeated at each
// turn. Each turn counts as one loop, so there and back again is 2.
void AnimationSheetManager::TickYoyo(AnimationState& state) {
  if (state.yoyoB) {
    if (++state.frameCount == state.sheetLength) {
      state.yoyoB = false;
      state.frameCount = state.sheetLength - 1;
      ++state.loopCount;
    }
  } else if (state.frameCount-- == 0) {
    // The post-decrement in the condition has left the counter at -1, so it is put back to frame
    // 0.
    state.yoyoB = true;
    state.frameCount = 0;
    ++state.loopCount;
  }
  if (state.loopCount == state.loop) {
    Complete(state);
    return;
  }
  state.onRun(state.frameCount);
}

void AnimationSheetManager::Complete(AnimationState& state) {
  // The callback runs first, while the routine that owns this state is still going. After the stop
  // the state may no longer be used, which is why both ticks return straight after Complete
  // instead of going on to onRun.
  if (state.onComplete) state.onComplete();
  StopAnimation(state.mono, state.corou);
}

}  // namespace AnimationSheet
