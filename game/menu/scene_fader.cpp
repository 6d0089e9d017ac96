/*
 * Fades the overlay out on arrival and back in on departure, and loads the next scene. The first
 * fader alive in a scene takes the shared instance; a second one destroys its object.
 */
#include "game/menu/scene_fader.h"

#include "game/common/do_tween_manager.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/image.h"

using JVT::Common::DOTweenManager;

namespace {

constexpr float kFadeSeconds = 0.5f;

}  // namespace

void SceneFader::OnCreate() {
  // A fader destroyed with its scene reads as absent, so each new scene's fader takes over.
  if (instance) {
    engine::World::Destroy(Owner());
    return;
  }
  instance = this;
}

void SceneFader::OnStart() {
  if (instance == this) FadeInDoTween();
}

void SceneFader::FadeTo(const std::string& scene) {
  FadeOutDoTween(scene);
}

void SceneFader::FinishFadeIn() {
  if (!img) return;
  // A fade still running would overwrite the alpha set below.
  DOTweenManager::KillAllTween(img.Get());
  engine::Color color = img->color;
  color.a = 0;
  img->color = color;
}

void SceneFader::FadeInDoTween() {
  DOTweenManager::TweenChangeAlphaImage(img.Get(), 0.0f, kFadeSeconds).SetEase(tween::Ease::OutQuad);
}

void SceneFader::FadeOutDoTween(const std::string& scene) {
  DOTweenManager::TweenChangeAlphaImage(img.Get(), 1.0f, kFadeSeconds).SetEase(tween::Ease::InQuad);
  GameManager* session = GameManager::Instance();
  // Has to be read before the load, while the scene being left is still active. Leaving "MainMenu"
  // itself keeps the flag.
  if (session && engine::World::ActiveSceneName() != "MainMenu") session->isFirstInitMainMenu = false;
  engine::World::LoadScene(scene);
}
