#pragma once

#include "platform/engine/core/math.h"

namespace engine {

/// The size of what is drawn, in pixels (the window's drawable area, or the
/// headless frame). The program sets it; everyone else reads it.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Aspect();
  static void SetSize(int width, int height);
  /// The part of the screen free for content, in pixels from the bottom-left corner.
  /// On the desktop this is the whole screen.
  static Rect SafeArea();
};

}  // namespace engine
