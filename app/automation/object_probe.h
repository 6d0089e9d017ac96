#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/core/math.h"

namespace engine {
class SceneObject;
}

/// What automation reads off a scene object: where it is on screen, and a JSON
/// description for `dump`.
class ObjectProbe {
 public:
  /// The object's rectangle on screen in pixels, origin top left: its UI rectangle,
  /// else its sprite's bounds, else its collider's box; a point at its position otherwise.
  static engine::Rect ScreenRect(const engine::SceneObject& object);
  static engine::Vec2 ScreenCentre(const engine::SceneObject& object);
  /// The slash-separated names from its root down to it.
  static std::string PathOf(const engine::SceneObject& object);
  static nlohmann::ordered_json Describe(const engine::SceneObject& object);
  /// Why a finger at `point` (screen pixels) could not touch the object as a child sees the
  /// screen: "inactive", "fully transparent", "off screen at X,Y" or "covered by PATH at X,Y"
  /// (another raycast target drawn over it there); nothing when it could.
  static std::optional<std::string> WhyUntouchable(const engine::SceneObject& object, engine::Vec2 point);
};
