#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Image;
}

/// The scene's one way out: darkens the screen and loads the next scene, whose own fader
/// then fades the overlay away. One per scene; its object starts inactive and the scene's
/// screen controller switches it on on its first frame.
class SceneFader : public engine::Component {
 public:
  /// The fader of the current scene; absent once that scene is gone.
  static SceneFader* Instance() { return instance.Get(); }

  /// The full-screen overlay; only its alpha changes.
  engine::Ref<engine::Image> img;

  /// Fades out and asks for the scene at once, without waiting for the fade.
  void FadeTo(const std::string& scene);
  /// Ends the arrival's fade-in at once: the overlay is clear from now on.
  void FinishFadeIn();

  void OnCreate() override;
  void OnStart() override;

 private:
  void FadeInDoTween();
  void FadeOutDoTween(const std::string& scene);

  static inline engine::Ref<SceneFader> instance;
};
