#include "platform/engine/render/canvas.h"

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"

namespace engine {

Camera* Canvas::ViewCamera() const {
  Camera* attached = worldCamera.Get();
  return attached ? attached : Camera::Main();
}

float Canvas::Scale() const {
  const Camera* camera = ViewCamera();
  float visibleHeight = camera ? 2 * camera->orthographicSize : 10.0f;
  return visibleHeight / referenceResolution.y;
}

void Canvas::Fit() {
  SceneObject* o = Owner();
  if (!o->HasRect() || (o->Parent() && o->Parent()->HasRect())) return;
  float scale = Scale();
  o->Rect().sizeDelta = {referenceResolution.y * Screen::Aspect(), referenceResolution.y};
  o->SetLocalScale({scale, scale, scale});
  const Camera* camera = ViewCamera();
  Vec3 centre = camera ? camera->Owner()->Position() : Vec3{};
  o->SetPosition({centre.x, centre.y, o->Position().z});
}

}  // namespace engine
