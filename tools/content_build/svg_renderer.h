#pragma once

#include <optional>
#include <string>

#include "tools/content_build/image.h"

namespace content_build {

/// Renders SVG text with librsvg; one call owns its own handle, so threads may render at once.
class SvgRenderer {
 public:
  /// The whole document fitted into width x height (aspect kept, centred). Absent, with an
  /// error line naming `source`, when librsvg rejects the text.
  static std::optional<Image> Render(const std::string& svg, const std::string& source, int width,
                                     int height);
  /// Draws the document into the rectangle x, y, width, height of an existing cairo context.
  static bool Draw(cairo_t* cr, const std::string& svg, const std::string& source, double x, double y,
                   double width, double height);
};

}  // namespace content_build
