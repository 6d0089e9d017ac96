/*
 * Advances a skeleton player by the frame's delta time and draws it under its owner's world
 * matrix, scaled uniformly first.
 */
#include "platform/skeleton/skeleton_renderer.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"

namespace skeleton {

void SkeletonRenderer::OnUpdate() {
  player.Advance(engine::Time::DeltaTime());
}

void SkeletonRenderer::Draw(engine::DrawContext& context) {
  player.Draw(context, Owner()->WorldMatrix() * engine::Affine2{scale, 0, 0, scale, 0, 0}, color);
}

}  // namespace skeleton
