#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/render/drawable.h"

namespace engine {

/// A UI picture drawn in its object's rectangle: the base of Image and Text. A
/// raycast target catches pointer hits (and blocks what lies beneath it).
class Graphic : public Drawable {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  /// Clipped by enclosing masks; when false it draws outside them.
  bool maskable = true;

  /// Whether a world point on this graphic counts as a hit.
  virtual bool HitTest(Vec2 worldPoint) const;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

}  // namespace engine
