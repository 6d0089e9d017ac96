#pragma once

#include <functional>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {
class SceneObject;
}

/// Lays a screen out again when the window changes shape. It keeps the layout its builder
/// ran and runs it again whenever the canvases' size differs from the one it was last laid
/// out for; a hidden screen catches up when it is shown.
class LayoutReflow : public engine::Component {
 public:
  using Layout = std::function<void(engine::Vec2 canvasSize)>;

  Layout layout;
  engine::Vec2 laidOutFor;

  /// Lays out at once for the window as it is, and again after every change of shape.
  static void Attach(engine::SceneObject* host, Layout layout);

  void OnEnable() override { Reflow(); }
  void OnLateUpdate() override { Reflow(); }

 private:
  void Reflow();
};
