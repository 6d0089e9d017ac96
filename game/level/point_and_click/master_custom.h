#pragma once

#include <utility>

#include "game/common/master.h"
#include "platform/engine/ui/event_trigger.h"

/// Pointer-event listeners on an object's event trigger, for the level's taps and the
/// sticker book's drags.
class MasterCustom {
 public:
  /// Adds the listener to the trigger's first entry of that type, appending an entry when
  /// there is none; it stays while the subscription is kept.
  template <typename... Listener>
  static engine::Subscription AddEventTriggerListener(engine::EventTrigger* trigger,
                                                      engine::PointerEventType eventType,
                                                      Listener&&... listener) {
    return JVT::Common::Master::AddEventTriggerListener(trigger, eventType,
                                                        std::forward<Listener>(listener)...);
  }
  /// Removes every entry of that type.
  static void RemoveAllEventTriggerListener(engine::EventTrigger* trigger,
                                            engine::PointerEventType eventType) {
    JVT::Common::Master::RemoveAllEventTriggerListener(trigger, eventType);
  }
};
