#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/pointer_event.h"

namespace engine {

class SceneObject;

/// A horizontal scroll view: dragging moves `content` inside `viewport`; past the
/// ends it stretches and springs back (elastic). Switched off (enabled = false) it
/// ignores drags.
class ScrollRect : public Cloneable<ScrollRect>, public PointerHandler {
 public:
  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // null: this object's own rectangle
  bool horizontal = true;
  float elasticity = 0.1f;

  /// 0 with the content's left edge at the viewport's left, 1 with its right edge at the viewport's right.
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
  void OnLateUpdate() override;

 private:
  /// How far the content lies past its allowed range (canvas units; 0 when inside).
  float Overshoot() const;
  float ContentWidth() const;
  float ViewWidth() const;
  /// The content's left edge relative to the viewport's left edge, canvas units.
  float ContentOffset() const;
  void SetContentOffset(float offset);

  bool dragging_ = false;
  float dragStartOffset_ = 0;
  float velocity_ = 0;
};

}  // namespace engine
