#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

/// How a camera's view follows the screen's size. Off (no reference) the view keeps the
/// orthographicSize it was given. On, the view shows the whole reference area as large as
/// the screen allows and more of the world on the side the screen has room for, but never
/// at fewer than minimumPixelsPerUnit screen pixels per world unit: a small window shows
/// less of the world instead of shrinking it, so nothing drawn gets smaller than that.
struct ViewFit {
  /// World units; zero switches the fit off.
  Vec2 reference{0, 0};
  float minimumPixelsPerUnit = 0;

  bool IsOn() const { return reference.x > 0 && reference.y > 0; }
  /// Half the view's height, in world units, on a screen of this many pixels.
  float HalfHeight(float screenWidth, float screenHeight) const;
};

/// The orthographic camera: `orthographicSize` is half the visible height in world
/// units, centred on its object's position. Screen points are pixels with the
/// origin at the top left, as the window reports them.
class Camera : public Cloneable<Camera> {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.2f, 0.3f, 0.5f, 1};
  ViewFit fit;

  /// The camera drawn to the screen: the first camera created that still exists.
  static Camera* Main();

  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// World units per screen pixel.
  float UnitsPerPixel() const;
  /// Sets orthographicSize from `fit` for the screen's current size; nothing when the fit is off.
  void FitToScreen();
  /// The view's height that canvases lay their reference resolution over: the fit's reference
  /// height, so a canvas unit keeps its world size whatever the screen, else the view's height.
  float ReferenceHeight() const;

  void OnCreate() override;
  void OnLateUpdate() override { FitToScreen(); }
  void OnDestroy() override;
};

}  // namespace engine
