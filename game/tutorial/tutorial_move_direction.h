#pragma once

#include "game/common/direction.h"
#include "game/common/orientation.h"
#include "game/tutorial/gesture.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace JVT::Tutorial {

/// Swipe hints: a centre point and four points around it, and a path hint of the tutorial
/// manager from the centre towards one of them, or across the screen along one axis.
class TutorialMoveDirection : public engine::Cloneable<TutorialMoveDirection> {
 public:
  engine::Ref<engine::SceneObject> tutPoint;
  engine::Ref<engine::SceneObject> upPoint, downPoint, leftPoint, rightpPoint;

  /// From the centre point to the point of `dir`; `loopType` as the manager's path hint.
  void StartTut(Common::Direction dir, Gesture gesture, bool isRight, int loopType);
  /// Vertical: from the up point to the down point; horizontal: from the left to the right.
  void StartTut(Common::Orientation orientation, Gesture gesture, bool isRight, int loopType);

 private:
  void StartPath(const engine::Ref<engine::SceneObject>& from, const engine::Ref<engine::SceneObject>& to,
                 Gesture gesture, bool isRight, int loopType);
};

}  // namespace JVT::Tutorial
