#include "platform/engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"

namespace engine {

float ScrollRect::ContentWidth() const {
  return content ? content->LocalRect().width : 0;
}

float ScrollRect::ViewWidth() const {
  const SceneObject* view = viewport ? viewport.Get() : Owner();
  return view->HasRect() ? view->LocalRect().width : 0;
}

float ScrollRect::ContentOffset() const {
  if (!content) return 0;
  const SceneObject* view = viewport ? viewport.Get() : Owner();
  // Both edges in the viewport's space (content is a child of the viewport, unscaled).
  float contentLeft = content->LocalPosition().x + content->LocalRect().x;
  return contentLeft - view->LocalRect().x;
}

void ScrollRect::SetContentOffset(float offset) {
  if (!content) return;
  Vec3 p = content->LocalPosition();
  p.x += offset - ContentOffset();
  content->SetLocalPosition(p);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  float range = ContentWidth() - ViewWidth();
  if (range <= 0) return ContentOffset() > 0 ? 1.0f : 0.0f;
  return -ContentOffset() / range;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  float range = std::max(0.0f, ContentWidth() - ViewWidth());
  SetContentOffset(-value * range);
}

float ScrollRect::Overshoot() const {
  float range = std::max(0.0f, ContentWidth() - ViewWidth());
  float offset = ContentOffset();
  if (offset > 0) return offset;
  if (offset < -range) return offset + range;
  return 0;
}

bool ScrollRect::HandlesPointer(PointerEventType type) const {
  return IsActiveAndEnabled() && horizontal &&
         (type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
          type == PointerEventType::EndDrag);
}

void ScrollRect::OnPointerEvent(PointerEventType type, PointerEventData& data) {
  if (!IsActiveAndEnabled() || !content) return;
  const Camera* camera = Camera::Main();
  float unitsPerPixel = camera ? camera->UnitsPerPixel() : 0.01f;
  float canvasPerPixel = unitsPerPixel / std::max(1e-6f, content->LossyScale().x);
  switch (type) {
    case PointerEventType::BeginDrag:
      dragging_ = true;
      dragStartOffset_ = ContentOffset();
      velocity_ = 0;
      break;
    case PointerEventType::Drag: {
      float wanted = dragStartOffset_ + (data.position.x - data.pressPosition.x) * canvasPerPixel;
      float before = ContentOffset();
      SetContentOffset(wanted);
      // Past an end the content follows the finger at a fraction of its movement.
      if (float over = Overshoot(); over != 0) SetContentOffset(wanted - over + over * 0.35f);
      float dt = std::max(1e-4f, Time::UnscaledDeltaTime());
      velocity_ = (ContentOffset() - before) / dt;
      break;
    }
    case PointerEventType::EndDrag:
      dragging_ = false;
      break;
    default:
      break;
  }
}

void ScrollRect::OnLateUpdate() {
  if (dragging_ || !content) return;
  float dt = Time::UnscaledDeltaTime();
  float over = Overshoot();
  if (over != 0) {
    // Spring back: most of the way within about `elasticity` seconds.
    float k = 1 - std::exp(-dt / std::max(0.01f, elasticity) * 2.3f);
    float step = over * k;
    if (std::fabs(over) < 0.5f) step = over;
    SetContentOffset(ContentOffset() - step);
    velocity_ = 0;
  } else if (std::fabs(velocity_) > 1) {
    SetContentOffset(ContentOffset() + velocity_ * dt);
    velocity_ *= std::pow(0.135f, dt);
  }
}

}  // namespace engine
