/*
 * Keeps an axis-aligned area computed from an object's size and position, then tests or clamps
 * points against it. The area is a snapshot: ChangeRect must run again after the object moves or
 * resizes.
 */
#include "game/common/rect_detection.h"

#include <algorithm>

#include "platform/engine/core/scene_object.h"

namespace JVT::ActionLib {

RectDetection::RectDetection(const engine::SceneObject* rectTrans, float canvasScaler)
    : canvasScaler(canvasScaler) {
  ChangeRect(rectTrans);
}

void RectDetection::ChangeRect(const engine::SceneObject* rectTrans) {
  if (!rectTrans) return;
  const engine::Rect local = rectTrans->LocalRect();
  const float width = local.width * canvasScaler;
  const float height = local.height * canvasScaler;
  const engine::Vec3 centre = rectTrans->Position();
  // Position is taken as the centre: a 200 by 100 object at (10, 20) with canvasScaler 0.5 gives x
  // -40, y -5, width 100, height 50.
  rect = {centre.x - width / 2, centre.y - height / 2, width, height};
}

bool RectDetection::CheckIn(const engine::SceneObject* trans) const {
  return trans && CheckIn(trans->Position());
}

bool RectDetection::CheckIn(engine::Vec3 pos) const {
  return rect.Contains(pos.xy());
}

engine::Vec3 RectDetection::NearPos(engine::Vec3 pos) const {
  return {std::clamp(pos.x, rect.x, rect.xMax()), std::clamp(pos.y, rect.y, rect.yMax()), pos.z};
}

}  // namespace JVT::ActionLib
