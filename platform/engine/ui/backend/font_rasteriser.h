#pragma once

#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/render/pixel_buffer.h"

namespace engine {

/// An open font file at one pixel size; opaque outside the backend.
struct FontFace;

/// Measures and draws glyphs. Its SDL_ttf implementation is ttf_font_rasteriser.cpp.
class FontRasteriser {
 public:
  /// The font at this size; null with the reason when the rasteriser cannot start or the
  /// file cannot be opened.
  static FontFace* Open(const std::string& file, int pixelSize, std::string& why);
  static void Close(FontFace* font);
  /// Stops the rasteriser once every font is closed; the next Open starts it again.
  static void Stop();

  /// How wide the UTF-8 text is drawn, in pixels; 0 when it cannot be measured.
  static int Width(FontFace* font, const std::string& text);
  /// The distance from one line's top to the next one's, in pixels.
  static int LineSkip(FontFace* font);
  /// Draws the text's glyphs in `color` (alpha ignored) with their box's top left at x, y,
  /// replacing the pixels under the box (clipped to the picture) rather than blending.
  static void Draw(FontFace* font, const std::string& text, Color color, PixelBuffer& target, int x, int y);
};

}  // namespace engine
