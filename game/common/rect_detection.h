#pragma once

#include "platform/engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace JVT::ActionLib {

/// An axis-aligned rectangle in world space taken from a UI rectangle, for "is this point
/// over that panel" tests. Left and bottom edges are inside, right and top edges outside.
class RectDetection {
 public:
  /// canvasScaler turns canvas units into world units.
  RectDetection(const engine::SceneObject* rectTrans, float canvasScaler);

  /// Rebuilds the rectangle around the object's world position, whatever its pivot.
  void ChangeRect(const engine::SceneObject* rectTrans);
  bool CheckIn(const engine::SceneObject* trans) const;
  /// z is ignored.
  bool CheckIn(engine::Vec3 pos) const;
  /// The point of the rectangle nearest to pos; z is kept.
  engine::Vec3 NearPos(engine::Vec3 pos) const;

  const engine::Rect& Bounds() const { return rect; }

 private:
  engine::Rect rect;
  float canvasScaler;
};

}  // namespace JVT::ActionLib
