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
  static bool PointerDown();
  static bool PointerHeld();
  static bool PointerUp();
  static Vec2 PointerPosition();
  static const std::vector<Touch>& Touches();
  static bool KeyDown(const std::string& key);
  /// True in the frame any key went down.
  static bool AnyKeyDown();
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // Fed by the window, tests and automation. Mouse and the first touch drive the pointer.
  static void FeedPointerDown(Vec2 position);
  static void FeedPointerMove(Vec2 position);
  static void FeedPointerUp(Vec2 position);
  static void FeedTouch(int fingerId, Vec2 position, TouchPhase phase);
  static void FeedKey(const std::string& key);

  static void BeginFrame();
};

}  // namespace engine
