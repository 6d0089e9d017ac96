#pragma once

#include <string>

#include "game/tutorial/spine_anim.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace JVT::Animation {

class AnimationSpineController;

/// Demo: plays one animation, looping, whenever a key is pressed.
class TestAnim : public engine::Component {
 public:
  /// The key's name as the input knows it ("space", "a").
  std::string key = "space";
  SpineAnim anim;
  engine::Ref<AnimationSpineController> controller;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace JVT::Animation
