#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {

class Camera;

/// The root of a UI: it lays its rectangle over the camera's view, with the reference
/// resolution's height (1920 x 1080 by default) over the camera's reference height, so one
/// canvas unit is 10 / 1080 world units with the default camera. The rectangle covers the
/// whole view: with a fixed camera it is 1080 units high and as wide as the screen's aspect
/// ratio makes it; with a camera that fits the screen (ViewFit) it is as many units in each
/// direction as the view shows. Its children are drawn in hierarchy order. A canvas whose
/// parent is a plain object (not a UI rectangle) is laid out the same way, as one kept across
/// scenes is.
class Canvas : public Cloneable<Canvas> {
 public:
  Vec2 referenceResolution{1920, 1080};
  /// The camera whose view the canvas covers; the main camera while unset or gone.
  Ref<Camera> worldCamera;
  /// Canvases draw after the world's sprites, by this order, then in creation order.
  int sortingOrder = 0;

  /// World units per canvas unit (the canvas's vertical scale).
  float Scale() const;
  /// The rectangle's size in canvas units for the screen as it is now.
  Vec2 Size() const;
  /// Fits the rectangle to the camera and the screen; called every frame before drawing.
  void Fit();
  /// The camera it lays itself over now.
  Camera* ViewCamera() const;

  void OnCreate() override { Fit(); }
  void OnLateUpdate() override { Fit(); }
};

}  // namespace engine
