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
  motion.SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace

void MainMenuAnimation::OnCreate() {
  if (planet1) planet1StartPos = planet1->Position();
  if (rocket) rocketStartPos = rocket->Position();
}

void MainMenuAnimation::OnStart() {
  if (planet1) {
    engine::Vec3 top{planet1StartPos.x, planet1StartPos.y + kPlanetBob, planet1StartPos.z};
    Endless(DOTweenManager::TweenMoveTime(planet1.Get(), top, kPlanetBobSeconds, false));
  }
  if (planet2) {
    Endless(DOTweenManager::TweenRotate(planet2.Get(), {0, 0, kPlanetTilt}, kPlanetTiltSeconds, false,
                                        RotateMode::Fast));
  }
  if (rocket) {
    engine::Vec3 end{rocketStartPos.x + kRocketDrift, rocketStartPos.y + kRocketDrift, rocketStartPos.z};
    Endless(DOTweenManager::TweenMoveTime(rocket.Get(), end, kRocketDriftSeconds, false));
  }
  if (pimbo) {
    Endless(DOTweenManager::TweenRotate(pimbo.Get(), {0, 0, kPimboTilt}, kPimboTiltSeconds, false,
                                        RotateMode::Fast));
  }
}
