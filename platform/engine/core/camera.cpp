/*
 * Keeps the context's list of cameras and converts between screen pixels and world units. OnCreate
 * adds a camera and OnDestroy removes it; both conversions scale by UnitsPerPixel, which follows
 * the orthographicSize that FitToScreen sets.
 */
#include "platform/engine/core/camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/camera_state.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {
std::vector<Ref<Camera>>& Cameras() {
  return EngineContext::Current().cameras->cameras;
}
}  // namespace

Camera* Camera::Main() {
  auto& cameras = Cameras();
  // Dead references go first, so the front is the oldest camera still alive.
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  return cameras.empty() ? nullptr : cameras.front().Get();
}

// The tighter axis sets the scale. A 16 by 9 reference on 1600 by 1200 pixels gives min(133.3,
// 100) = 100 pixels per unit, so half the height is 1200 / 200 = 6. A minimum of 150 would make it
// 4.
float ViewFit::HalfHeight(float screenWidth, float screenHeight) const {
  float pixelsPerUnit = std::min(screenHeight / reference.y, screenWidth / reference.x);
  pixelsPerUnit = std::max(pixelsPerUnit, minimumPixelsPerUnit);
  return pixelsPerUnit > 0 ? screenHeight / (2 * pixelsPerUnit) : reference.y / 2;
}

void Camera::OnCreate() {
  Cameras().push_back(this);
  FitToScreen();
}

void Camera::FitToScreen() {
  if (fit.IsOn())
    orthographicSize =
        fit.HalfHeight(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

float Camera::ReferenceHeight() const {
  return fit.IsOn() ? fit.reference.y : 2 * orthographicSize;
}

void Camera::OnDestroy() {
  std::erase_if(Cameras(), [this](const Ref<Camera>& c) { return c.Get() == this || !c; });
}

float Camera::UnitsPerPixel() const {
  return 2 * orthographicSize / static_cast<float>(Screen::Height());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  float upp = UnitsPerPixel();
  Vec3 centre = Owner()->Position();
  float x = (screen.x - static_cast<float>(Screen::Width()) / 2) * upp + centre.x;
  // Screen y grows downwards and world y upwards, hence the swapped subtraction.
  float y = (static_cast<float>(Screen::Height()) / 2 - screen.y) * upp + centre.y;
  return {x, y, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  float upp = UnitsPerPixel();
  Vec3 centre = Owner()->Position();
  return {(world.x - centre.x) / upp + static_cast<float>(Screen::Width()) / 2,
          static_cast<float>(Screen::Height()) / 2 - (world.y - centre.y) / upp};
}

}  // namespace engine
