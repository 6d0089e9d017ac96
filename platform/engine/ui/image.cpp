/*
 * Draws a sprite, or a flat colour when there is none, into the object's rectangle, and tests hits
 * against it. Draw picks one path by type and fill; DrawnRect supplies the rectangle both to
 * drawing and to the alpha test, so the two agree on where the picture lies. Crops are fractions
 * of the sprite's canvas, from 0 to 1, while rectangles are in the object's local units.
 */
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
  // A square sprite in a 200 by 100 rectangle has aspect 1 against 2, so it is drawn 100 wide;
  // with pivot x 0.5, half of the spare 100 goes on the left.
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
  } else if (type == Type::Sliced) {
    DrawSliced(context, world, local);
  } else if (type == Type::Simple || fillAmount >= 1) {
    context.DrawSprite(*sprite, world, local, color);
  } else if (fillMethod == FillMethod::Radial360) {
    context.DrawSpriteRadial(*sprite, world, local, color, fillAmount, fillClockwise);
  } else {
    // With fillOrigin 1 and an amount of 0.25, a horizontal fill crops from 0.75 to 1, keeping the
    // right quarter. An amount of 0 draws nothing.
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    Rect crop = fillMethod == FillMethod::Horizontal
                    ? (fillOrigin == 0 ? Rect{0, 0, a, 1} : Rect{1 - a, 0, a, 1})
                    : (fillOrigin == 0 ? Rect{0, 0, 1, a} : Rect{0, 1 - a, 1, a});
    if (a > 0) context.DrawSprite(*sprite, world, local, color, crop);
  }
  if (!maskable) context.ResumeClip();
}

void Image::DrawSliced(DrawContext& context, const Affine2& world, Rect local) const {
  const Vec2 canvas = sprite->canvasSize;
  if (canvas.x <= 0 || canvas.y <= 0) return;
  // Edges never take more than half the rectangle, so a small one still shows every corner.
  const float edgeX = std::min(sliceBorder.x * slicePixelSize, local.width / 2);
  const float edgeY = std::min(sliceBorder.y * slicePixelSize, local.height / 2);
  // Cuts in the canvas and in the rectangle are worked out apart: a border of 20 on a canvas 100
  // wide crops at 0.2 and 0.8, while slicePixelSize 2 makes that edge 40 units wide if the
  // rectangle has room.
  const float cropX = std::min(sliceBorder.x / canvas.x, 0.5f),
              cropY = std::min(sliceBorder.y / canvas.y, 0.5f);
  const float xs[] = {local.x, local.x + edgeX, local.xMax() - edgeX, local.xMax()};
  const float ys[] = {local.y, local.y + edgeY, local.yMax() - edgeY, local.yMax()};
  const float cxs[] = {0, cropX, 1 - cropX, 1};
  const float cys[] = {0, cropY, 1 - cropY, 1};
  // The renderer places quads on whole pixels: each part reaches a pixel into the next, or
  // the seams between them would show what lies beneath.
  const float unitsPerPixel = 1 / std::max(1e-6f, Owner()->LossyScale().y * context.PixelsPerUnit());
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect crop{cxs[column], cys[row], cxs[column + 1] - cxs[column], cys[row + 1] - cys[row]};
      const Rect part{xs[column], ys[row], xs[column + 1] - xs[column] + (column < 2 ? unitsPerPixel : 0),
                      ys[row + 1] - ys[row] + (row < 2 ? unitsPerPixel : 0)};
      // An empty band, such as the outer ones when a border is zero, has no crop width; skipping
      // it also keeps the divisions below from dividing by zero.
      if (crop.width <= 0 || crop.height <= 0 || part.width <= 0 || part.height <= 0) continue;
      // DrawSprite puts the crop where it falls in the rectangle meant for the whole canvas:
      // that rectangle is chosen so the crop lands on this part.
      const Rect whole{part.x - crop.x * part.width / crop.width, part.y - crop.y * part.height / crop.height,
                       part.width / crop.width, part.height / crop.height};
      // A part at x 10 and 20 wide, with a crop at 0.25 and 0.5 wide, gives a whole 40 wide
      // starting at 0; a quarter of 40 is 10 again.
      context.DrawSprite(*sprite, world, whole, color, crop);
    }
  }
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

void Image::ReadAheadPictures(SceneObject* root) {
  if (!root) return;
  for (auto& component : root->Components()) {
    auto* image = dynamic_cast<Image*>(component.get());
    if (image && image->sprite) image->sprite->ReadAhead();
  }
  for (SceneObject* child : root->Children()) ReadAheadPictures(child);
}

void Image::SetNativeSize() {
  if (sprite && Owner()->HasRect()) Owner()->Rect().sizeDelta = sprite->canvasSize;
}

}  // namespace engine
