#pragma once

#include <functional>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class CanvasGroup;
class SceneObject;
}  // namespace engine

namespace JVT::Tutorial {

/// Darkens the screen around one rectangular hole over a UI element. The mask is nine
/// rectangles: the hole (`center`) and eight dark panels around it, laid out again whenever
/// the hole moves or changes size. A full-screen block panel swallows touches while the mask
/// animates. Lives in the tutorial canvas; the tutorial manager drives it.
class FocusController : public engine::Cloneable<FocusController> {
 public:
  /// The canvas rectangle: its size is the screen in canvas units.
  engine::Ref<engine::SceneObject> parentCanvas;
  /// The hole, anchored at the canvas centre: its anchored position is its offset from it.
  engine::Ref<engine::SceneObject> center;
  /// Each anchored, with its pivot, in its own corner of the canvas.
  engine::Ref<engine::SceneObject> bottomLeft, bottomRight, topLeft, topRight;
  /// Each anchored, with its pivot, to its own side of the hole.
  engine::Ref<engine::SceneObject> left, right, top, bottom;
  engine::Ref<engine::SceneObject> blockPanel;
  /// The opacity of the whole mask.
  engine::Ref<engine::CanvasGroup> canvasGroup;

  /// Closes the hole in on `target` (a UI rectangle, in any canvas) with the mask at `alpha`
  /// and the hole `expand` canvas units wider and taller than the target. Animated: the mask
  /// fades in and the hole shrinks from 200 units larger in 0.25 s of game time, touches
  /// blocked meanwhile. `onComplete` (may be empty) once the hole is in place.
  void Execute(engine::SceneObject* target, float alpha, bool hasAnim, std::function<void()> onComplete,
               float expand);
  /// Fades the mask out (in 0.25 s, touches blocked, when animated); then `onComplete`.
  void UnFocus(bool hasAnim, std::function<void()> onComplete);
  /// Puts the hole's centre at a world position.
  void SetPosition(engine::Vec3 worldPos);
  /// The hole's size in canvas units.
  void SetSize(engine::Vec2 size);
  /// Sizes the eight panels around the hole so that the nine rectangles tile the canvas.
  void UpdateOutSize();

 private:
  void Release(const std::function<void()>& onComplete);
};

}  // namespace JVT::Tutorial
