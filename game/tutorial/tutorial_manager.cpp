/*
 * Runs one hint at a time as a coroutine that waits for a quiet spell, shows the pointer, waits
 * for a touch, hides it and waits again. Each StartPointer wraps what to show in a callback and
 * passes it to Begin, which ends the hint before it and starts HintLoop. The callbacks go through
 * SetupPointer, which sets `shownPointer`; Follow, RestartMove and the particles then work on that
 * object. EndHint stops the routines as well as the motion, while StopPointer only clears the
 * screen between spells. Setup has to fill `setting` before Prepare or a hint runs, as both read
 * it.
 */
#include "game/tutorial/tutorial_manager.h"

#include <string>
#include <utility>

#include "game/common/ddol.h"
#include "game/common/do_tween_manager.h"
#include "game/common/load_source.h"
#include "game/tutorial/animation_spine_controller.h"
#include "game/tutorial/focus_controller.h"
#include "game/tutorial/pointer_anim_name.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"

namespace JVT::Tutorial {
namespace {

using Common::DOTweenManager;
using engine::SceneObject;
using engine::Vec3;

// Sixty frames of 1/60 s add up, in floats, to a hair under a second.
constexpr float kTolerance = 1e-4f;
// Shorter than this, a path has nowhere to go: the hand stands at its start.
constexpr float kShortestPath = 1e-4f;

// A touch that began this frame. A mouse press counts too: on a computer without a touch
// screen nothing else could ever send a hint away.
bool TouchBegan() {
  if (engine::Input::PointerDown()) return true;
  for (const engine::Touch& touch : engine::Input::Touches()) {
    if (touch.phase == engine::TouchPhase::Began) return true;
  }
  return false;
}

bool UsesHand(Gesture gesture) {
  return gesture == Gesture::Hold || gesture == Gesture::Click || gesture == Gesture::PointAt;
}

bool UsesArrow(Gesture gesture) {
  return gesture == Gesture::Spin || gesture == Gesture::SpinFlat;
}

void SetShown(const engine::Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// A failed Setup leaves `instance` empty, so the next call tries again and logs again. Callers
// have to check for null.
TutorialManager* TutorialManager::Instance() {
  if (!instance) Setup();
  return instance.Get();
}

void TutorialManager::Setup() {
  const engine::Template* layout = Common::LoadSource::LoadObject<engine::Template>(TemplateName);
  if (!layout) {
    engine::Log::Error("Tutorial: no screen template \"" + std::string(TemplateName) + "\"; no hints");
    return;
  }
  SceneObject* root = engine::World::Instantiate(*layout, Common::DDOL::Instance()->Owner());
  TutorialManager* made = root ? root->GetComponent<TutorialManager>() : nullptr;
  if (!made) {
    engine::Log::Error("Tutorial: the screen template \"" + std::string(TemplateName) +
                       "\" has no TutorialManager on its root; no hints");
    if (root) engine::World::Destroy(root);
    return;
  }
  // `setting` is filled only from here on, after Instantiate has returned, so OnCreate and
  // AttachCamera must do without it.
  instance = made;
  made->setting = Common::LoadSource::LoadObject<TutorialSettings>(TutorialSettings::AssetName);
  if (!made->setting) {
    engine::Log::Warning("Tutorial: no usable settings asset \"" + std::string(TutorialSettings::AssetName) +
                         "\"; using the defaults");
    made->setting = std::make_unique<TutorialSettings>();
  }
  made->Prepare();
}

void TutorialManager::Prepare() {
  if (Animation::AnimationSpineController* controller = pointerAnim.Get()) controller->InitValue();
  if (auto* canvas = GetComponent<engine::Canvas>()) {
    canvas->sortingOrder = setting->OrderInLayer();
    canvas->referenceResolution = setting->ReferenceResolution();
    canvas->Fit();
  }
  AttachCamera();
  pars.clear();
  if (SceneObject* particles = parTrans.Get()) {
    std::vector<engine::ParticleSystem*> found;
    particles->GetComponentsInChildren(found, true);
    for (engine::ParticleSystem* system : found) {
      system->sortingLayer = setting->SortingLayer();
      system->sortingOrder = setting->OrderInLayer() + 1;
      pars.emplace_back(system);
    }
  }
  // The size goes on the child because SetupPointer overwrites the hand's own scale with 1 or -1
  // to mirror it; a size set on the hand itself would be lost at the first hint.
  if (SceneObject* hand = pointerTrans.Get(); hand && hand->ChildCount() > 0) {
    float scale = setting->PointerScale();
    hand->Child(0)->SetLocalScale({scale, scale, scale});
  }
  SetShown(pointerTrans, false);
  SetShown(spinArrowTrans, false);
  if (engine::Sprite* sprite = setting->SpinArrowSprite()) {
    for (const engine::Ref<engine::Image>& image : arrowImage) {
      if (image) image->sprite = sprite;
    }
  }
  if (focusController) SetShown(focusController->Owner(), false);
}

void TutorialManager::OnCreate() {
  // The manager outlives scenes but their cameras needn't, so the canvas takes the main camera
  // anew after each load. With no main camera it keeps the one it has.
  Listen(engine::World::OnSceneLoaded(), [this](const std::string&) { AttachCamera(); });
}

void TutorialManager::OnStart() {
  AttachCamera();
}

void TutorialManager::AttachCamera() {
  auto* canvas = GetComponent<engine::Canvas>();
  engine::Camera* main = engine::Camera::Main();
  if (canvas && main) canvas->worldCamera = main;
}

void TutorialManager::OnLateUpdate() {
  // The particles are the pointer's sibling so that they draw beneath it; they go where it goes.
  SceneObject* particles = parTrans.Get();
  SceneObject* pointer = shownPointer.Get();
  if (particles && pointer) particles->SetPosition(pointer->Position());
}

void TutorialManager::StartPointer(Vec3 pos, Gesture gesture, bool isRight) {
  Begin([this, pos, gesture, isRight] {
    SetupPointer(pos, gesture, isRight);
    return true;
  });
}

void TutorialManager::StartPointer(SceneObject* transform, Gesture gesture, bool isRight) {
  // The callback runs only after the quiet spell, when the object may be gone, so it holds a Ref
  // and looks again. Returning false ends the hint.
  engine::Ref<SceneObject> target(transform);
  Begin([this, target, gesture, isRight] {
    SceneObject* followed = target.Get();
    if (!followed) return false;
    // SetupPointer comes before Follow, which ends the hint when `shownPointer` is empty.
    SetupPointer(followed->Position(), gesture, isRight);
    PlayParticles();
    followCorou = StartRoutine(Follow(target));
    return true;
  });
}

void TutorialManager::StartPointer(Vec3 startPos, Vec3 endPos, Gesture gesture, bool isRight, int loopType) {
  Begin([this, startPos, endPos, gesture, isRight, loopType] {
    return ShowPath(startPos, endPos, gesture, isRight, loopType);
  });
}

void TutorialManager::StartPointer(SceneObject* startTrans, SceneObject* endTrans, Gesture gesture,
                                   bool isRight) {
  engine::Ref<SceneObject> from(startTrans), to(endTrans);
  // The ends are a function, not two positions, so that each run of RestartMove reads where the
  // objects are by then.
  PathEnds ends = [from, to](Vec3& start, Vec3& end) {
    if (!from || !to) return false;
    start = from->Position();
    end = to->Position();
    return true;
  };
  Begin([this, ends, gesture, isRight] {
    Vec3 start, end;
    if (!ends(start, end)) return false;
    SetupPointer(start, gesture, isRight);
    RestartMove(ends);
    return true;
  });
}

bool TutorialManager::ShowPath(Vec3 startPos, Vec3 endPos, Gesture gesture, bool isRight, int loopType) {
  SetupPointer(startPos, gesture, isRight);
  SceneObject* pointer = shownPointer.Get();
  if (!pointer) return false;
  if (loopType == 0) {
    RestartMove([startPos, endPos](Vec3& start, Vec3& end) {
      start = startPos;
      end = endPos;
      return true;
    });
  } else if (loopType == 1) {
    // Back and forth needs no restart: one endless tween turns at both ends, and the particles
    // play on through the turns.
    PlayParticles();
    if ((endPos - startPos).Length() >= kShortestPath) {
      DOTweenManager::TweenMoveVelocity(pointer, startPos, endPos, setting->PointerVelocity(), false)
          .SetEase(tween::Ease::Linear)
          .SetLoops(-1, tween::LoopType::Yoyo);
    }
  }
  return true;
}

// Makes one run and calls itself on completion, so the hand jumps back to the start. The particles
// stop before the jump and play again after it, so none are emitted on the way back. A path that
// is too short gets no tween, and the hand then stands still until the next spell.
void TutorialManager::RestartMove(PathEnds ends) {
  SceneObject* pointer = shownPointer.Get();
  Vec3 start, end;
  if (!pointer || !ends(start, end)) {
    EndHint();
    return;
  }
  pointer->SetPosition(start);
  PlayParticles();
  if ((end - start).Length() < kShortestPath) return;
  DOTweenManager::TweenMoveVelocity(pointer, start, end, setting->PointerVelocity(), false)
      .SetEase(tween::Ease::Linear)
      .OnComplete([this, ends = std::move(ends)] {
        StopParticles();
        RestartMove(ends);
      });
}

void TutorialManager::Begin(Show show) {
  // Counting up first makes a Stop from earlier in this frame void. EndHint has to come before the
  // new routine is stored, since it stops and clears whatever the handles hold.
  ++hintCount;
  EndHint();
  isFirstTime = true;
  waitUserNoReactCorou = StartRoutine(HintLoop(std::move(show)));
}

engine::Routine TutorialManager::HintLoop(Show show) {
  while (true) {
    // The first spell lasts DelayStartTime, the later ones NoReactTime. With 2 s and 5 s, a touch
    // at 1.5 s puts the first hint off to about 3.5 s; `isFirstTime` stays true until a hint is
    // due.
    float waitTime = isFirstTime ? setting->DelayStartTime() : setting->NoReactTime();
    float timer = 0;
    while (true) {
      // The frame's wait is needed before `continue`: TouchBegan stays true for the whole frame,
      // so looping at once would never give control back. A touch that has just hidden a hint
      // passes through here too.
      if (TouchBegan()) {
        // The spell starts again with the next frame.
        co_await engine::Wait::NextFrame();
        timer = 0;
        continue;
      }
      // Unscaled time lets the spell run on while game time is slowed or paused.
      timer += engine::Time::UnscaledDeltaTime();
      if (timer >= waitTime - kTolerance) break;
      co_await engine::Wait::NextFrame();
    }
    isFirstTime = false;
    if (!show()) {
      EndHint();
      co_return;
    }
    while (!TouchBegan()) co_await engine::Wait::NextFrame();
    // Follow has to be stopped here because StopPointer leaves routines alone; it would go on
    // moving the hidden pointer and could end the whole hint if its target went.
    StopRoutine(followCorou);
    StopPointer();
  }
}

engine::Routine TutorialManager::Follow(engine::Ref<SceneObject> target) {
  while (true) {
    SceneObject* followed = target.Get();
    SceneObject* pointer = shownPointer.Get();
    if (!followed || !pointer) {
      EndHint();
      co_return;
    }
    pointer->SetPosition(followed->Position());
    co_await engine::Wait::NextFrame();
  }
}

void TutorialManager::Stop() {
  StartRoutine(StopAtEndOfFrame(hintCount));
}

engine::Routine TutorialManager::StopAtEndOfFrame(uint64_t stoppedAt) {
  co_await engine::Wait::EndOfFrame();
  // If Stop saw a count of 4 and a StartPointer then made it 5, the numbers differ and the new
  // hint stays. With no new call they match and the hint ends.
  if (hintCount == stoppedAt) EndHint();
}

// The routines go before the pointer is cleared, so that neither can bring it back. It is also
// called with no hint running, as by the first Begin.
void TutorialManager::EndHint() {
  StopRoutine(waitUserNoReactCorou);
  StopRoutine(followCorou);
  waitUserNoReactCorou = {};
  followCorou = {};
  DOTweenManager::KillAllTween(pointerAnim.Get());
  StopPointer();
}

void TutorialManager::StartFocus(SceneObject* target, bool hasAnim, std::function<void()> onComplete) {
  // This Stop waits for the end of the frame as well, so a StartPointer later in the same frame
  // keeps its hint beside the mask.
  Stop();
  FocusController* focus = focusController.Get();
  if (!focus) {
    // Without a mask the callback still runs, at once, so a caller that waits for it isn't left
    // hanging.
    if (onComplete) onComplete();
    return;
  }
  focus->Owner()->SetActive(true);
  focus->Execute(target, setting->FocusAlpha(), hasAnim, std::move(onComplete),
                 static_cast<float>(setting->FocusExpand()));
}

void TutorialManager::StopFocus(bool hasAnim, std::function<void()> onComplete) {
  FocusController* focus = focusController.Get();
  if (!focus) {
    if (onComplete) onComplete();
    return;
  }
  engine::Ref<SceneObject> mask(focus->Owner());
  focus->UnFocus(hasAnim, [mask, onComplete = std::move(onComplete)] {
    // The mask is hidden before the callback runs: a callback that starts the next focus would
    // otherwise have its mask switched off right after.
    if (SceneObject* hidden = mask.Get()) hidden->SetActive(false);
    if (onComplete) onComplete();
  });
}

void TutorialManager::SetupPointer(Vec3 position, Gesture gesture, bool isRight) {
  // One branch is a temporary, so the whole expression yields a copy of the Ref, which the const
  // reference keeps alive to the end of the method.
  const engine::Ref<SceneObject>& shown = UsesHand(gesture)    ? pointerTrans
                                          : UsesArrow(gesture) ? spinArrowTrans
                                                               : engine::Ref<SceneObject>();
  SceneObject* object = shown.Get();
  // Set even when empty, so that a gesture without an object can't leave the last hint's pointer
  // to Follow or RestartMove.
  shownPointer = object;
  if (!object) return;
  object->SetActive(true);
  object->SetPosition(position);
  object->SetLocalScale({isRight ? 1.0f : -1.0f, 1, 1});
  Animation::AnimationSpineController* hand = pointerAnim.Get();
  PointerAnimName* names = animName.Get();
  switch (gesture) {
    case Gesture::Hold:
      if (hand && names) hand->PlayAnimation(names->Hold(), false, false);
      break;
    case Gesture::Click:
      if (hand && names) hand->PlayAnimation(names->Click(), true, false);
      break;
    case Gesture::PointAt:
      if (hand && names) hand->PlayAnimation(names->Idle(), false, false);
      break;
    case Gesture::Spin:
      if (spinAnimation) spinAnimation->Play("SpinArrow");
      break;
    case Gesture::SpinFlat:
      if (spinAnimation) spinAnimation->Play("SpinArrowFlat");
      break;
  }
}

// Clears both pointers, whichever was shown. The hint itself goes on: HintLoop shows it again
// after the next spell, so ending it takes Stop.
void TutorialManager::StopPointer() {
  if (Animation::AnimationSpineController* hand = pointerAnim.Get()) hand->StopCurrentAnimation();
  // Killing the motion also breaks RestartMove's chain, which would otherwise start the particles
  // again behind a hidden hand.
  DOTweenManager::KillAllTween(pointerTrans.Get());
  DOTweenManager::KillAllTween(spinArrowTrans.Get());
  StopParticles();
  SetShown(pointerTrans, false);
  if (spinAnimation) spinAnimation->Stop();
  SetShown(spinArrowTrans, false);
}

void TutorialManager::PlayParticles() {
  for (const engine::Ref<engine::ParticleSystem>& system : pars) {
    if (system) system->Play();
  }
}

void TutorialManager::StopParticles() {
  for (const engine::Ref<engine::ParticleSystem>& system : pars) {
    if (system) system->Stop();
  }
}

}  // namespace JVT::Tutorial
