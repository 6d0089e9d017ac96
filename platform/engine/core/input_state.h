/*
 * Pairs what the game reads this frame with the pending queues that wait for the next
 * Input::BeginFrame, which moves data from one to the other.
 */
#pragma once

// The input state, held by the engine context. Engine-internal.
#include <string>
#include <vector>

#include "platform/engine/core/input.h"

namespace engine {

struct InputState {
  struct PendingPointer {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position;
  };
  bool pointerDown = false;
  bool pointerHeld = false;
  bool pointerUp = false;
  Vec2 pointerPosition;
  bool multiTouch = true;
  std::vector<Touch> touches;
  std::vector<Touch> pendingTouches;
  std::vector<PendingPointer> pendingPointer;
  std::vector<std::string> keysDown;
  std::vector<std::string> pendingKeys;
  // FeedTouch uses this only while multiTouch is off.
  int primaryFinger = -1;
};

}  // namespace engine
