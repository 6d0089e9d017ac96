#pragma once

#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

class Sprite;

/// A sprite in a UI rectangle, whole, filled part of the way, or sliced: its edges kept at
/// their size and only its middle stretched, so a frame keeps its corners at any size.
class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: from the top.
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Sliced: the sprite's pixels kept unstretched at the left and right (x) and at the top and
  /// bottom (y) edges, each drawn `slicePixelSize` canvas units per pixel.
  Vec2 sliceBorder{0, 0};
  float slicePixelSize = 1;
  /// Keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;
  /// Pixels whose alpha is below this do not catch hits (0: the whole rectangle does).
  float alphaHitTestMinimumThreshold = 0;

  void Draw(DrawContext& context) override;
  bool HitTest(Vec2 worldPoint) const override;
  /// The rectangle the sprite is drawn in, in local space (smaller than the object's with preserveAspect).
  Rect DrawnRect() const;
  /// Sizes the rectangle to the sprite's canvas in pixels.
  void SetNativeSize();
  /// Reads ahead the pictures of the images in the object and below it, shown or not yet: for a
  /// screen about to open, so that its first frame reads none.
  static void ReadAheadPictures(SceneObject* root);

 private:
  void DrawSliced(DrawContext& context, const Affine2& world, Rect local) const;
};

}  // namespace engine
