/*
 * Renders SVG text through librsvg, either into a cairo context or onto a new image, and logs
 * failures under the given source name. Render makes the image and its context and leaves the
 * drawing to Draw.
 */
#include "tools/content_build/svg_renderer.h"

#include <librsvg/rsvg.h>

#include "platform/engine/core/log.h"

namespace content_build {

bool SvgRenderer::Draw(cairo_t* cr, const std::string& svg, const std::string& source, double x, double y,
                       double width, double height) {
  // GLib expects the error pointer to be null on entry, and the caller frees what it gets back.
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    engine::Log::Error("content build: " + source +
                       ": not a readable SVG: " + (error ? error->message : "?"));
    if (error) g_error_free(error);
    return false;
  }
  // The document is scaled to fit this rectangle.
  RsvgRectangle viewport{x, y, width, height};
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (!drawn) {
    engine::Log::Error("content build: " + source + ": cannot render: " + (error ? error->message : "?"));
    if (error) g_error_free(error);
  }
  g_object_unref(handle);
  return drawn;
}

std::optional<Image> SvgRenderer::Render(const std::string& svg, const std::string& source, int width,
                                         int height) {
  Image image(width, height);
  cairo_t* cr = cairo_create(image.Surface());
  bool drawn = Draw(cr, svg, source, 0, 0, width, height);
  // The context is released on both outcomes, before the image is returned or dropped.
  cairo_destroy(cr);
  if (!drawn) return std::nullopt;
  return image;
}

}  // namespace content_build
