#pragma once

#include "tools/content_build/image.h"

namespace content_build {

/// Sticker finish: a white border cut around the art's shape, and a faint soft drop shadow.
class DieCut {
 public:
  /// `art` drawn with room around it; `border` is the white rim's width in pixels.
  static Image Apply(const Image& art, int border);
};

}  // namespace content_build
