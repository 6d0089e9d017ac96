#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace AnimationSheet {

class SpriteSheetSO;

/// Demo: plays one sheet on an image (yoyo, ten turns, logging each frame) and on a sprite
/// renderer (for ever); the space key stops both.
class TestAnimationSheet : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::SpriteRenderer> spriteRend;
  SpriteSheetSO* textureSheet = nullptr;
  engine::RoutineHandle imageCorou;
  engine::RoutineHandle spriteRendCorou;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace AnimationSheet
