/*
 * Starts endless back-and-forth tweens on the title screen's decorations, each of which may be
 * left unset. Local starting positions are recorded on creation, and the moves are computed from
 * them once at start. Nothing runs per frame here; the tween library does the rest.
 */
#include "game/menu/main_menu_animation.h"

#include "game/common/do_tween_manager.h"
#include "platform/engine/core/scene_object.h"

using JVT::Common::DOTweenManager;
using JVT::Common::RotateMode;

namespace {

constexpr float kPlanetBob = 0.5f;
constexpr float kPlanetBobSeconds = 2;
constexpr float kPlanetTilt = -15;
constexpr float kPlanetTiltSeconds = 20;
constexpr float kRocketDrift = 1;
constexpr float kRocketDriftSeconds = 1.5f;
constexpr float kPimboTilt = 30;
constexpr float kPimboTiltSeconds = 30;

void Endless(tween::Tween motion) {
  // Yoyo plays every second loop backwards, so planet1 takes 2 seconds up and 2 down, 4 for a full
  // cycle.
  motion.SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
}

/// A move of (x, y) world units, in the object's parent's units.
engine::Vec3 LocalMove(const engine::SceneObject& object, float x, float y) {
  const engine::SceneObject* parent = object.Parent();
  const engine::Vec3 scale = parent ? parent->LossyScale() : engine::Vec3{1, 1, 1};
  // Under a parent scaled by 0.5, a world move of 0.5 becomes 1 local unit. A zero scale leaves
  // the distance undivided, and the parent's rotation is not taken into account.
  return {scale.x != 0 ? x / scale.x : x, scale.y != 0 ? y / scale.y : y, 0};
}

}  // namespace

void MainMenuAnimation::OnCreate() {
  if (planet1) planet1StartPos = planet1->LocalPosition();
  if (rocket) rocketStartPos = rocket->LocalPosition();
}

void MainMenuAnimation::OnStart() {
  if (planet1) {
    const engine::Vec3 top = planet1StartPos + LocalMove(*planet1, 0, kPlanetBob);
    Endless(DOTweenManager::TweenMoveTime(planet1.Get(), top, kPlanetBobSeconds, true));
  }
  if (planet2) {
    Endless(DOTweenManager::TweenRotate(planet2.Get(), {0, 0, kPlanetTilt}, kPlanetTiltSeconds, false,
                                        RotateMode::Fast));
  }
  if (rocket) {
    const engine::Vec3 end = rocketStartPos + LocalMove(*rocket, kRocketDrift, kRocketDrift);
    Endless(DOTweenManager::TweenMoveTime(rocket.Get(), end, kRocketDriftSeconds, true));
  }
  if (pimbo) {
    Endless(DOTweenManager::TweenRotate(pimbo.Get(), {0, 0, kPimboTilt}, kPimboTiltSeconds, false,
                                        RotateMode::Fast));
  }
}
