#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/tutorial/gesture.h"
#include "game/tutorial/tutorial_settings.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace engine {
class Animation;
class Image;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace JVT::Animation {
class AnimationSpineController;
}

namespace JVT::Tutorial {

class FocusController;
class PointerAnimName;

/// Hints for a player who has stopped touching the screen: after a quiet spell a hand (or a
/// spinning arrow) shows the gesture to make over the thing to do, or drags along a path; the
/// first touch hides it and the next quiet spell brings it back. It also owns the focus mask.
/// One manager for the whole run, made from the screen template "Tutorial Canvas" on first
/// use and kept under the lifecycle object. A mouse press counts as a touch: a computer with
/// no touch screen must be able to send a hint away.
///
/// From a minigame: `TutorialManager::Instance()->StartPointer(card->Position(), Gesture::Click,
/// true)` taps on the card; `StartPointer(from, to, Gesture::Hold, true, 0)` drags from one
/// world point to another again and again; `Stop()` when the minigame is done with hints.
class TutorialManager : public engine::Component {
 public:
  static constexpr std::string_view TemplateName = "Tutorial Canvas";

  /// The manager, made on first use; null (with an error line) only when no screen template
  /// "Tutorial Canvas" is registered.
  static TutorialManager* Instance();

  std::unique_ptr<TutorialSettings> setting;
  /// The pointer hand's rectangle; its first child holds the artwork.
  engine::Ref<engine::SceneObject> pointerTrans;
  /// Where the hand's particles come from: kept under the hand (or the arrow) and drawn beneath.
  engine::Ref<engine::SceneObject> parTrans;
  std::vector<engine::Ref<engine::ParticleSystem>> pars;
  engine::Ref<Animation::AnimationSpineController> pointerAnim;
  engine::Ref<PointerAnimName> animName;
  engine::Ref<engine::SceneObject> spinArrowTrans;
  /// Plays the arrow's clips "SpinArrow" and "SpinArrowFlat".
  engine::Ref<engine::Animation> spinAnimation;
  std::vector<engine::Ref<engine::Image>> arrowImage;
  engine::Ref<FocusController> focusController;
  /// True until the first hint of a tutorial has shown: that one waits DelayStartTime.
  bool isFirstTime = true;
  /// The running hint: its quiet-spell wait, and then its wait for a touch.
  engine::RoutineHandle waitUserNoReactCorou;

  TutorialSettings* Setting() const { return setting.get(); }

  // Each form replaces the hint that ran before (its waits, and the hand or arrow on screen)
  // and waits for a quiet spell before it shows. `isRight` false mirrors the artwork.
  /// At a fixed world position.
  void StartPointer(engine::Vec3 pos, Gesture gesture, bool isRight);
  /// Following an object every frame (the arrow as well as the hand); the tutorial ends if the
  /// object goes.
  void StartPointer(engine::SceneObject* transform, Gesture gesture, bool isRight);
  /// Along a path between two world positions at PointerVelocity, on game time: `loopType` 0
  /// runs from start to end and jumps back, 1 goes back and forth; any other value stands
  /// still at the start.
  void StartPointer(engine::Vec3 startPos, engine::Vec3 endPos, Gesture gesture, bool isRight, int loopType);
  /// From one object to another and again, their positions read at each run.
  void StartPointer(engine::SceneObject* startTrans, engine::SceneObject* endTrans, Gesture gesture,
                    bool isRight);
  /// Ends the tutorial at the end of this frame, unless a StartPointer comes after it in the
  /// same frame: that hint is the one to show.
  void Stop();
  /// Stops the tutorial, shows the focus mask and closes it in on `target`.
  void StartFocus(engine::SceneObject* target, bool hasAnim, std::function<void()> onComplete = {});
  /// Takes the focus mask away, then hides it and calls `onComplete`.
  void StopFocus(bool hasAnim, std::function<void()> onComplete = {});

  /// Shows the hand or the arrow at `position` playing the gesture.
  void SetupPointer(engine::Vec3 position, Gesture gesture, bool isRight);
  /// Hides the hand and the arrow and stops their motion and particles.
  void StopPointer();

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  /// A hint's shown part: true when it could show, false when its objects are gone.
  using Show = std::function<bool()>;
  /// A path's two ends, read at each run; false when they are gone.
  using PathEnds = std::function<bool(engine::Vec3&, engine::Vec3&)>;

  static void Setup();
  void Prepare();
  void AttachCamera();
  void Begin(Show show);
  void EndHint();
  engine::Routine HintLoop(Show show);
  engine::Routine Follow(engine::Ref<engine::SceneObject> target);
  engine::Routine StopAtEndOfFrame(uint64_t stoppedAt);
  bool ShowPath(engine::Vec3 startPos, engine::Vec3 endPos, Gesture gesture, bool isRight, int loopType);
  void RestartMove(PathEnds ends);
  void PlayParticles();
  void StopParticles();

  static inline engine::Ref<TutorialManager> instance;
  /// What the running hint shows: the hand or the arrow.
  engine::Ref<engine::SceneObject> shownPointer;
  engine::RoutineHandle followCorou;
  /// Counts StartPointer calls: a Stop acts only if none came after it.
  uint64_t hintCount = 0;
};

}  // namespace JVT::Tutorial
