#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin top left
  TouchPhase phase = TouchPhase::Began;
};

/// The input state the game reads during a frame. The window (or a test, or the
/// automation driver) feeds raw changes at any time; BeginFrame turns them into
/// this frame's state, so "pressed this frame" holds for exactly one frame.
class Input {
 public:
  // Read by the game.
  static bool PointerDown() { return pointerDown_; }
  static bool PointerHeld() { return pointerHeld_; }
  static bool PointerUp() { return pointerUp_; }
  static Vec2 PointerPosition() { return pointerPosition_; }
  static const std::vector<Touch>& Touches() { return touches_; }
  static bool KeyDown(const std::string& key);
  /// True in the frame any key went down.
  static bool AnyKeyDown() { return !keysDown_.empty(); }
  static bool MultiTouchEnabled() { return multiTouch_; }
  static void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

  // Fed by the window, tests and automation. Mouse and the first touch drive the pointer.
  static void FeedPointerDown(Vec2 position);
  static void FeedPointerMove(Vec2 position);
  static void FeedPointerUp(Vec2 position);
  static void FeedTouch(int fingerId, Vec2 position, TouchPhase phase);
  static void FeedKey(const std::string& key);

  static void BeginFrame();
  static void Reset();

 private:
  struct PendingPointer {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position;
  };
  static inline bool pointerDown_ = false;
  static inline bool pointerHeld_ = false;
  static inline bool pointerUp_ = false;
  static inline Vec2 pointerPosition_;
  static inline bool multiTouch_ = true;
  static inline std::vector<Touch> touches_;
  static inline std::vector<Touch> pendingTouches_;
  static inline std::vector<PendingPointer> pendingPointer_;
  static inline std::vector<std::string> keysDown_;
  static inline std::vector<std::string> pendingKeys_;
  static inline int primaryFinger_ = -1;
};

}  // namespace engine
