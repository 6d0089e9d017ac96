#include "platform/engine/render/canvas.h"

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"

namespace engine {

float Canvas::Scale() const {
  const Camera* camera = Camera::Main();
  float visibleHeight = camera ? 2 * camera->orthographicSize : 10.0f;
  return visibleHeight / referenceResolution.y;
}

void Canvas::Fit() {
  SceneObject* o = Owner();
  if (!o->HasRect() || o->Parent()) return;
  float scale = Scale();
  o->Rect().sizeDelta = {referenceResolution.y * Screen::Aspect(), referenceResolution.y};
  o->SetLocalScale({scale, scale, scale});
  const Camera* camera = Camera::Main();
  Vec3 centre = camera ? camera->Owner()->Position() : Vec3{};
  o->Rect().anchoredPosition = {centre.x, centre.y};
}

}  // namespace engine
