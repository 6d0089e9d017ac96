#pragma once

#include <memory>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/ui/pointer_event.h"

namespace engine {

/// Routes pointer events on its object to listeners, one entry per event type.
/// Entries are plain state: code may add, find and remove them.
class EventTrigger : public Component, public PointerHandler {
 public:
  struct Entry {
    PointerEventType eventID;
    Event<PointerEventData&> callback;
    explicit Entry(PointerEventType type) : eventID(type) {}
  };

  std::vector<std::unique_ptr<Entry>> triggers;

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
  /// A trigger's listeners are code, which a copy cannot carry: the copy starts empty.
  std::unique_ptr<Component> Clone() const override { return std::make_unique<EventTrigger>(); }
};

}  // namespace engine
