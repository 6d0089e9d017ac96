#pragma once

#include "platform/engine/core/math.h"

namespace engine {

/// The size of what is drawn, in pixels (the window's drawable area, or the
/// headless frame). The program sets it; everyone else reads it.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static float Aspect() {
    return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
  }
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  /// The part of the screen free for content, in pixels from the bottom-left corner.
  /// On the desktop this is the whole screen.
  static Rect SafeArea() { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace engine
