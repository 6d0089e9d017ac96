#pragma once

#include "platform/engine/core/component.h"

namespace engine {

class DrawContext;

/// A component that draws. Outside a canvas, drawables are drawn by sorting layer,
/// then sorting order, then hierarchy order; inside a canvas, in hierarchy order.
class Drawable : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  virtual void Draw(DrawContext& context) = 0;

 protected:
  Drawable() = default;
  Drawable(const Drawable&) = default;
};

/// A component that changes how its object's subtree is drawn (a mask clips it,
/// a canvas group fades it). Begin runs before the subtree, End after it.
class DrawModifier : public Component {
 public:
  virtual void Begin(DrawContext& context) = 0;
  virtual void End(DrawContext& context) = 0;

 protected:
  DrawModifier() = default;
  DrawModifier(const DrawModifier&) = default;
};

}  // namespace engine
