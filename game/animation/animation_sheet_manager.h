#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/routine.h"

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace AnimationSheet {

enum class LoopType {
  /// After the last frame start again at the first.
  Restart = 0,
  /// Forwards, then backwards, and so on.
  Yoyo = 1,
};

/// Plays a sprite sheet frame by frame on an image or a sprite renderer, as a routine on a
/// host component. The returned handle stops it (StopAnimation); the host being destroyed
/// or deactivated stops it too. Stopping leaves the last frame shown.
class AnimationSheetManager {
 public:
  /// Called with the index of each frame as it is shown.
  using OnRun = std::function<void(int)>;
  using OnComplete = std::function<void()>;

  /// `loop` passes (Restart) or turns (Yoyo) before onComplete; -1 plays for ever.
  static engine::RoutineHandle PlayAnimationFPS(engine::Image* image,
                                                const std::vector<engine::Sprite*>& listSpriteInput,
                                                float fps, engine::Component* mono, OnRun onRun = {},
                                                OnComplete onComplete = {}, bool isUsingUnscaleTime = false,
                                                int loop = -1, LoopType loopType = LoopType::Restart);
  static engine::RoutineHandle PlayAnimationFPS(engine::SpriteRenderer* spriteRenderer,
                                                const std::vector<engine::Sprite*>& listSpriteInput,
                                                float fps, engine::Component* mono, OnRun onRun = {},
                                                OnComplete onComplete = {}, bool isUsingUnscaleTime = false,
                                                int loop = -1, LoopType loopType = LoopType::Restart);
  /// As PlayAnimationFPS, with one pass taking `time` seconds.
  static engine::RoutineHandle PlayAnimationTime(engine::SpriteRenderer* spriteRenderer,
                                                 const std::vector<engine::Sprite*>& listSpriteInput,
                                                 float time, engine::Component* mono, OnRun onRun = {},
                                                 OnComplete onComplete = {}, bool isUsingUnscaleTime = false,
                                                 int loop = -1, LoopType loopType = LoopType::Restart);
  static engine::RoutineHandle PlayAnimationTime(engine::Image* image,
                                                 const std::vector<engine::Sprite*>& listSpriteInput,
                                                 float time, engine::Component* mono, OnRun onRun = {},
                                                 OnComplete onComplete = {}, bool isUsingUnscaleTime = false,
                                                 int loopCount = -1, LoopType loopType = LoopType::Restart);
  /// Does nothing when corou names no routine.
  static void StopAnimation(engine::Component* mono, engine::RoutineHandle corou);

 private:
  /// One playing animation; owned by its routine.
  struct AnimationState {
    LoopType loopType = LoopType::Restart;
    int frameCount = -1;
    int sheetLength = 0;
    int loopCount = 0;
    int loop = -1;
    OnComplete onComplete;
    engine::Component* mono = nullptr;
    engine::RoutineHandle corou;
    bool yoyoB = true;
    /// Shows frame k on the target.
    std::function<void(int)> onRun;
  };

  template <class Target>
  static engine::RoutineHandle DoPlayAnimationFPS(Target* target,
                                                  const std::vector<engine::Sprite*>& listSpriteInput,
                                                  float fps, engine::Component* mono, OnRun onRun,
                                                  OnComplete onComplete, bool isUsingUnscaleTime, int loop,
                                                  LoopType loopType);
  static engine::RoutineHandle Loop(std::unique_ptr<AnimationState> state, float timeRate,
                                    bool isUsingUnscaleTime);
  /// Runs action at once and then once per timeRate seconds until stopped.
  template <class Action>
  static engine::Routine RepeatCall(float timeRate, Action action, bool isUsingUnscaleTime);
  static void TickRestart(AnimationState& state);
  static void TickYoyo(AnimationState& state);
  static void Complete(AnimationState& state);
};

}  // namespace AnimationSheet
