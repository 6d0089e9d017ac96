#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
}

/// Picks the jigsaw piece under the primary pointer, drags it, and drops it on release.
class DragAndDrop : public engine::Component {
 public:
  // Where a dragged piece may go, in world units; x stops at -5.5 on the left, not -6.
  static constexpr float kMinX = -5.5f;
  static constexpr float kMaxX = 6;
  static constexpr float kMinY = -4;
  static constexpr float kMaxY = 4;

  engine::Ref<engine::SceneObject> selectedPiece;
  engine::Vec3 selectedPieceStartPos;
  engine::Vec3 mouseStartPos;

  void OnUpdate() override;

 private:
  void Pick(engine::Vec3 pointer);
  void Drop();
};
