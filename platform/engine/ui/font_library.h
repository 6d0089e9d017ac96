#pragma once

#include <cstddef>

namespace engine {

struct FontFace;

/// The DejaVu fonts (Debian's fonts-dejavu-core), opened once per pixel size.
class FontLibrary {
 public:
  /// The font at this size, or null (with one error line) when the fonts are missing.
  static FontFace* Get(int pixelSize, bool bold);
  /// Closes every font and stops the rasteriser; a later Get opens them again.
  static void CloseAll();
  /// How many fonts are open now.
  static size_t OpenCount();
};

}  // namespace engine
