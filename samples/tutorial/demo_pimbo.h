#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace JVT::Animation {
class AnimationSpineController;
}

/// Pimbo beside a demo screen: he breathes, waves when he arrives and jumps for joy whenever
/// the player does what the hint showed.
class DemoPimbo : public engine::Component {
 public:
  engine::Ref<JVT::Animation::AnimationSpineController> controller;

  void OnStart() override;
  /// A jump, then back to breathing.
  void Cheer();

 private:
  void Idle();
};
