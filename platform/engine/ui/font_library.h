#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The DejaVu fonts (Debian's fonts-dejavu-core), opened once per pixel size.
class FontLibrary {
 public:
  /// The font at this size, or null (with one error line) when the fonts are missing.
  static TTF_Font* Get(int pixelSize, bool bold);
  static void CloseAll();
};

}  // namespace engine
