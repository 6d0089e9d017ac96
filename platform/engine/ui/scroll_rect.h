#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/pointer_event.h"

namespace engine {

class SceneObject;

/// A scroll view: dragging moves `content` inside `viewport`, sideways (`horizontal`),
/// up and down (`vertical`) or both; past the ends it stretches and springs back
/// (elastic). Switched off (enabled = false) it ignores drags.
class ScrollRect : public Cloneable<ScrollRect>, public PointerHandler {
 public:
  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // null: this object's own rectangle
  bool horizontal = true;
  bool vertical = false;
  float elasticity = 0.1f;

  /// 0 with the content's left edge at the viewport's left, 1 with its right edge at the viewport's right.
  float HorizontalNormalizedPosition() const { return NormalizedPosition(kX); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(kX, value); }
  /// 1 with the content's top edge at the viewport's top, 0 with its bottom edge at the viewport's bottom.
  float VerticalNormalizedPosition() const { return NormalizedPosition(kY); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(kY, value); }

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
  void OnLateUpdate() override;

 private:
  static constexpr int kX = 0;
  static constexpr int kY = 1;

  bool Scrolls(int axis) const { return axis == kX ? horizontal : vertical; }
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  /// How far the content lies past its allowed range (canvas units; 0 when inside).
  float Overshoot(int axis) const;
  float ContentLength(int axis) const;
  float ViewLength(int axis) const;
  /// The content's left (bottom) edge relative to the viewport's left (bottom) edge, canvas units.
  float ContentOffset(int axis) const;
  void SetContentOffset(int axis, float offset);
  void Settle(int axis, float dt);

  bool dragging_ = false;
  Vec2 dragStartOffset_;
  Vec2 velocity_;
};

}  // namespace engine
