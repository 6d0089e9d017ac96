#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/render/drawable.h"

namespace engine {

/// Clips its object's UI subtree to the object's rectangle (on screen, the
/// rectangle's bounding box). Maskable pictures inside are clipped; others draw
/// outside it. Touches outside the mask do not reach what it clips.
class Mask : public Cloneable<Mask, DrawModifier> {
 public:
  void Begin(DrawContext& context) override;
  void End(DrawContext& context) override;
  /// Whether a world point lies inside the mask.
  bool Contains(Vec2 worldPoint) const;
};

}  // namespace engine
