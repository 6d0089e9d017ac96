/*
 * Sizes and places a UI root rectangle over the camera's view, measuring in canvas units through
 * Scale and writing the result to the owner in Fit.
 */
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
  float referenceHeight = camera ? camera->ReferenceHeight() : 10.0f;
  return referenceHeight / referenceResolution.y;
}

Vec2 Canvas::Size() const {
  const Camera* camera = ViewCamera();
  float visibleHeight = camera ? 2 * camera->orthographicSize : 10.0f;
  // With a reference height of 10 but 12 world units in view, 12 / (10 / 1080) gives a canvas 1296
  // units high.
  float height = visibleHeight / Scale();
  return {height * Screen::Aspect(), height};
}

void Canvas::Fit() {
  SceneObject* o = Owner();
  // A rectangle directly inside another is not a root, so its size, scale and position are left
  // alone.
  if (!o->HasRect() || (o->Parent() && o->Parent()->HasRect())) return;
  // The view first: after a resize this frame the camera may not have fitted itself yet.
  if (Camera* camera = ViewCamera()) camera->FitToScreen();
  float scale = Scale();
  o->Rect().sizeDelta = Size();
  o->SetLocalScale({scale, scale, scale});
  const Camera* camera = ViewCamera();
  Vec3 centre = camera ? camera->Owner()->Position() : Vec3{};
  o->SetPosition({centre.x, centre.y, o->Position().z});
}

}  // namespace engine
