#pragma once

#include <string>

#include "platform/engine/core/input.h"
#include "platform/engine/core/math.h"

namespace engine {

enum class WindowEventKind {
  Quit,
  PointerDown,
  PointerUp,
  PointerMove,
  Touch,
  Key,
  Resized,
  Minimised,
  Restored,
  Hidden,
  Shown,
  Exposed,
  FocusLost,
  FocusGained,
};

/// One thing that happened to the window. The pointer is the left mouse button only
/// (touches arrive as touches, never also as a mouse); keys are pressed, not repeated.
struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Quit;
  /// Pointer: window pixels, origin top left. Touch: fractions of the window (0 to 1).
  Vec2 position;
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  /// Key: its name in lower case ("f11", "escape", "a").
  std::string key;
};

/// The window's event queue. Its SDL implementation is sdl_window_events.cpp.
class WindowEvents {
 public:
  /// The next event of those waiting, skipping the kinds the engine has no use for;
  /// false when none is left.
  static bool Poll(WindowEvent& event);
};

}  // namespace engine
