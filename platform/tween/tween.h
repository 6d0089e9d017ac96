#pragma once

#include "platform/tween/timeline_handle.h"

namespace tween {

/// A handle to one tween, or to any timeline once stored as a plain Tween (a sequence
/// converts to it).
class Tween : public TimelineHandle<Tween> {
 public:
  Tween() = default;

 private:
  Tween(TweenManager* manager, uint32_t index, uint32_t generation)
      : TimelineHandle(manager, index, generation) {}
  friend class TweenManager;
  friend class Sequence;
};

}  // namespace tween
