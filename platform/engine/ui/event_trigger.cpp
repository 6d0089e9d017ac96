#include "platform/engine/ui/event_trigger.h"

namespace engine {

bool EventTrigger::HandlesPointer(PointerEventType type) const {
  for (const auto& entry : triggers) {
    if (entry->eventID == type) return true;
  }
  return false;
}

void EventTrigger::OnPointerEvent(PointerEventType type, PointerEventData& data) {
  // A listener may change the entries: walk a copy of the list of matching entries.
  std::vector<Entry*> matching;
  for (const auto& entry : triggers) {
    if (entry->eventID == type) matching.push_back(entry.get());
  }
  for (Entry* entry : matching) {
    bool stillThere = false;
    for (const auto& e : triggers) stillThere = stillThere || e.get() == entry;
    if (stillThere) entry->callback.Raise(data);
  }
}

}  // namespace engine
