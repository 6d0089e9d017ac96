/*
 * Sets the object's scale afresh at each late update from its own rectangle, its parent's and the
 * margin.
 */
#include "game/common/fit_in_parent.h"

#include <algorithm>

#include "platform/engine/core/scene_object.h"

void FitInParent::OnLateUpdate() {
  engine::SceneObject* object = Owner();
  engine::SceneObject* parent = object->Parent();
  if (!parent || !object->HasRect() || !parent->HasRect()) return;
  const engine::Rect room = parent->LocalRect();
  const engine::Rect own = object->LocalRect();
  if (own.width <= 0 || own.height <= 0) return;
  // With margin 20, a 400 by 200 card in a 340 by 300 parent gets min(1, 300/400, 260/200) = 0.75.
  const float scale =
      std::min({1.0f, (room.width - 2 * margin) / own.width, (room.height - 2 * margin) / own.height});
  // A parent narrower than two margins gives a negative scale, which would mirror the card; it
  // becomes 0.
  object->SetLocalScale({std::max(scale, 0.0f), std::max(scale, 0.0f), 1});
}
