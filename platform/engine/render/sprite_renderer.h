#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/render/drawable.h"

namespace engine {

class Sprite;

/// Draws a sprite in the world at its pixels-per-unit size, about its pivot.
class SpriteRenderer : public Cloneable<SpriteRenderer, Drawable> {
 public:
  Sprite* sprite = nullptr;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  void Draw(DrawContext& context) override;
  /// The sprite's rectangle in the object's local space.
  Rect LocalBounds() const;
};

}  // namespace engine
