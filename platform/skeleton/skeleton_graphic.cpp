/*
 * Advances the player by the frame's time step and draws it with `scale` applied before the
 * owner's world matrix, lifting the clip around the draw when not maskable.
 */
#include "platform/skeleton/skeleton_graphic.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/draw_context.h"

namespace skeleton {

void SkeletonGraphic::OnUpdate() {
  player.Advance(engine::Time::DeltaTime());
}

void SkeletonGraphic::Draw(engine::DrawContext& context) {
  if (!maskable) context.SuspendClip();
  player.Draw(context, Owner()->WorldMatrix() * engine::Affine2{scale, 0, 0, scale, 0, 0}, color);
  if (!maskable) context.ResumeClip();
}

}  // namespace skeleton
