#include "platform/engine/ui/image.h"

#include <algorithm>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/sprite.h"

namespace engine {

Rect Image::DrawnRect() const {
  Rect r = Owner()->LocalRect();
  if (!preserveAspect || !sprite || sprite->canvasSize.y <= 0 || r.height <= 0) return r;
  float spriteAspect = sprite->canvasSize.x / sprite->canvasSize.y;
  float rectAspect = r.width / r.height;
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    return {r.x, r.y + (r.height - h) * Owner()->Rect().pivot.y, r.width, h};
  }
  float w = r.height * spriteAspect;
  return {r.x + (r.width - w) * Owner()->Rect().pivot.x, r.y, w, r.height};
}

void Image::Draw(DrawContext& context) {
  if (!Owner()->HasRect()) return;
  if (!maskable) context.SuspendClip();
  Rect local = DrawnRect();
  Affine2 world = Owner()->WorldMatrix();
  if (!sprite) {
    if (type == Type::Simple) context.FillRect(world, local, color);
  } else if (type == Type::Simple || fillAmount >= 1) {
    context.DrawSprite(*sprite, world, local, color);
  } else if (fillMethod == FillMethod::Radial360) {
    context.DrawSpriteRadial(*sprite, world, local, color, fillAmount, fillClockwise);
  } else {
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    Rect crop = fillMethod == FillMethod::Horizontal
                    ? (fillOrigin == 0 ? Rect{0, 0, a, 1} : Rect{1 - a, 0, a, 1})
                    : (fillOrigin == 0 ? Rect{0, 0, 1, a} : Rect{0, 1 - a, 1, a});
    if (a > 0) context.DrawSprite(*sprite, world, local, color, crop);
  }
  if (!maskable) context.ResumeClip();
}

bool Image::HitTest(Vec2 worldPoint) const {
  if (!Graphic::HitTest(worldPoint)) return false;
  if (alphaHitTestMinimumThreshold <= 0 || !sprite) return true;
  Vec2 local = Owner()->WorldMatrix().Inverse().Apply(worldPoint);
  Rect r = DrawnRect();
  if (r.width <= 0 || r.height <= 0) return false;
  Vec2 fraction{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
  return sprite->AlphaAtCanvas(fraction) >= alphaHitTestMinimumThreshold;
}

void Image::SetNativeSize() {
  if (sprite && Owner()->HasRect()) Owner()->Rect().sizeDelta = sprite->canvasSize;
}

}  // namespace engine
