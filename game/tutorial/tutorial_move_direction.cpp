/*
 * Turns a direction or an axis into two of its five points and has the tutorial manager drag the
 * pointer from one to the other. Both StartTut forms straighten the centre first and then go
 * through StartPath, which checks the points and reads their positions.
 */
#include "game/tutorial/tutorial_move_direction.h"

#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"

namespace JVT::Tutorial {

void TutorialMoveDirection::StartTut(Common::Direction dir, Gesture gesture, bool isRight, int loopType) {
  // The points turn with the centre: straighten it so that "left" is the screen's left.
  if (engine::SceneObject* centre = tutPoint.Get()) centre->SetEulerAngles({0, 0, 0});
  switch (dir) {
    case Common::Direction::Up:
      StartPath(tutPoint, upPoint, gesture, isRight, loopType);
      break;
    case Common::Direction::Down:
      StartPath(tutPoint, downPoint, gesture, isRight, loopType);
      break;
    case Common::Direction::Left:
      StartPath(tutPoint, leftPoint, gesture, isRight, loopType);
      break;
    case Common::Direction::Right:
      StartPath(tutPoint, rightpPoint, gesture, isRight, loopType);
      break;
  }
}

void TutorialMoveDirection::StartTut(Common::Orientation orientation, Gesture gesture, bool isRight,
                                     int loopType) {
  // The centre isn't an end of this path, but it has to be straight all the same, or the line
  // between the outer points would be tilted.
  if (engine::SceneObject* centre = tutPoint.Get()) centre->SetEulerAngles({0, 0, 0});
  switch (orientation) {
    case Common::Orientation::Vertical:
      StartPath(upPoint, downPoint, gesture, isRight, loopType);
      break;
    case Common::Orientation::Horizontal:
      StartPath(leftPoint, rightpPoint, gesture, isRight, loopType);
      break;
  }
}

void TutorialMoveDirection::StartPath(const engine::Ref<engine::SceneObject>& from,
                                      const engine::Ref<engine::SceneObject>& to, Gesture gesture,
                                      bool isRight, int loopType) {
  // A missing point leaves a hint that is already running as it is.
  if (!from || !to) {
    engine::Log::Warning("TutorialMoveDirection on " + Owner()->name + ": a point is missing; no swipe hint");
    return;
  }
  if (TutorialManager* manager = TutorialManager::Instance()) {
    // The positions are read once, here: points that move later don't change the path, and a new
    // StartTut is needed.
    manager->StartPointer(from->Position(), to->Position(), gesture, isRight, loopType);
  }
}

}  // namespace JVT::Tutorial
