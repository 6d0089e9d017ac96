/*
 * Moves a content object inside a view by dragging, with momentum after release and a spring at
 * the ends. Positions are handled as one offset per axis, the gap between the two start edges: 0
 * shows the start of the content, and minus the surplus length shows its end. Drag events write
 * that offset and the velocity; once EndDrag clears dragging_, OnLateUpdate lets Settle carry both
 * on each frame.
 */
#include "platform/engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"

namespace engine {
namespace {

float& Along(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Along(Vec3 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Start(const Rect& r, int axis) {
  return axis == 0 ? r.x : r.y;
}
float Length(const Rect& r, int axis) {
  return axis == 0 ? r.width : r.height;
}

}  // namespace

float ScrollRect::ContentLength(int axis) const {
  return content ? Length(content->LocalRect(), axis) : 0;
}

float ScrollRect::ViewLength(int axis) const {
  const SceneObject* view = viewport ? viewport.Get() : Owner();
  return view->HasRect() ? Length(view->LocalRect(), axis) : 0;
}

float ScrollRect::ContentOffset(int axis) const {
  if (!content) return 0;
  const SceneObject* view = viewport ? viewport.Get() : Owner();
  // Both edges in the viewport's space (content is a child of the viewport, unscaled).
  float contentStart = Along(content->LocalPosition(), axis) + Start(content->LocalRect(), axis);
  return contentStart - Start(view->LocalRect(), axis);
}

// Shifts the position by the difference from the present offset, so the content's pivot and the
// viewport's origin need no handling here.
void ScrollRect::SetContentOffset(int axis, float offset) {
  if (!content) return;
  Vec3 p = content->LocalPosition();
  (axis == kX ? p.x : p.y) += offset - ContentOffset(axis);
  content->SetLocalPosition(p);
}

float ScrollRect::NormalizedPosition(int axis) const {
  float range = ContentLength(axis) - ViewLength(axis);
  // Content no longer than the view leaves no range to divide by, so the answer is one end or the
  // other.
  if (range <= 0) return ContentOffset(axis) > 0 ? 1.0f : 0.0f;
  return -ContentOffset(axis) / range;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  float range = std::max(0.0f, ContentLength(axis) - ViewLength(axis));
  SetContentOffset(axis, -value * range);
}

// With content 1000 long in a view of 400 the allowed offsets run from -600 to 0: an offset of 50
// gives 50, and -650 gives -50. Subtracting the result brings the content back to the nearer end.
float ScrollRect::Overshoot(int axis) const {
  float range = std::max(0.0f, ContentLength(axis) - ViewLength(axis));
  float offset = ContentOffset(axis);
  if (offset > 0) return offset;
  if (offset < -range) return offset + range;
  return 0;
}

bool ScrollRect::HandlesPointer(PointerEventType type) const {
  return IsActiveAndEnabled() && (horizontal || vertical) &&
         (type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
          type == PointerEventType::EndDrag);
}

void ScrollRect::OnPointerEvent(PointerEventType type, PointerEventData& data) {
  if (!IsActiveAndEnabled() || !content) return;
  const Camera* camera = Camera::Main();
  float unitsPerPixel = camera ? camera->UnitsPerPixel() : 0.01f;
  switch (type) {
    case PointerEventType::BeginDrag:
      dragging_ = true;
      dragStartOffset_ = {ContentOffset(kX), ContentOffset(kY)};
      velocity_ = {};
      break;
    case PointerEventType::Drag:
      for (int axis : {kX, kY}) {
        if (!Scrolls(axis)) continue;
        float canvasPerPixel = unitsPerPixel / std::max(1e-6f, Along(content->LossyScale(), axis));
        // Screen pixels grow downwards, canvas units upwards.
        float moved =
            axis == kX ? data.position.x - data.pressPosition.x : data.pressPosition.y - data.position.y;
        // Measured from the offset at the start of the drag, not from the last event, so the
        // slowdown past an end does not compound: 100 units too far shows as 35 however many
        // events led there.
        float wanted = Along(dragStartOffset_, axis) + moved * canvasPerPixel;
        float before = ContentOffset(axis);
        SetContentOffset(axis, wanted);
        // Past an end the content follows the finger at a fraction of its movement.
        if (float over = Overshoot(axis); over != 0) SetContentOffset(axis, wanted - over + over * 0.35f);
        // The floor keeps a frame of zero length from dividing by zero.
        float dt = std::max(1e-4f, Time::UnscaledDeltaTime());
        Along(velocity_, axis) = (ContentOffset(axis) - before) / dt;
      }
      break;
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
  for (int axis : {kX, kY}) {
    if (Scrolls(axis)) Settle(axis, dt);
  }
}

void ScrollRect::Settle(int axis, float dt) {
  float over = Overshoot(axis);
  float& velocity = Along(velocity_, axis);
  if (over != 0) {
    // Spring back: most of the way within about `elasticity` seconds.
    float k = 1 - std::exp(-dt / std::max(0.01f, elasticity) * 2.3f);
    float step = over * k;
    // The exponential alone would never quite arrive, so the last half unit is closed in one step.
    if (std::fabs(over) < 0.5f) step = over;
    SetContentOffset(axis, ContentOffset(axis) - step);
    // Passing an end cancels the glide, so no leftover speed works against the spring.
    velocity = 0;
  } else if (std::fabs(velocity) > 1) {
    SetContentOffset(axis, ContentOffset(axis) + velocity * dt);
    // Raising to the power dt makes the slowdown independent of the frame rate: 13.5% of the speed
    // is left after one second.
    velocity *= std::pow(0.135f, dt);
  }
}

}  // namespace engine
