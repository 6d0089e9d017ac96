/*
 * Places a sprite's rectangle around its pivot and hands it to the draw context with its owner's
 * world matrix; without a sprite nothing is drawn.
 */
#include "platform/engine/render/sprite_renderer.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/sprite.h"

namespace engine {

Rect SpriteRenderer::LocalBounds() const {
  if (!sprite) return {};
  Vec2 size = sprite->WorldSize();
  // A 2 x 4 sprite with pivot (0.5, 0.25) gives {-1, -1, 2, 4}.
  return {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(DrawContext& context) {
  if (!sprite) return;
  Rect local = LocalBounds();
  Affine2 world = Owner()->WorldMatrix();
  if (flipX || flipY) {
    // Mirror about the object's origin, as a negative scale would.
    world = world * Affine2{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
  }
  context.DrawSprite(*sprite, world, local, color);
}

}  // namespace engine
