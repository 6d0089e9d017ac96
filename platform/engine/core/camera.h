#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

/// The orthographic camera: `orthographicSize` is half the visible height in world
/// units, centred on its object's position. Screen points are pixels with the
/// origin at the top left, as the window reports them.
class Camera : public Cloneable<Camera> {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.2f, 0.3f, 0.5f, 1};

  /// The camera drawn to the screen: the first camera created that still exists.
  static Camera* Main();

  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// World units per screen pixel.
  float UnitsPerPixel() const;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace engine
