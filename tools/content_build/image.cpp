/*
 * Keeps pictures in cairo surfaces and moves them between PNG files, copies, crops and pixel
 * loops. Drawing goes through a cairo context while the measuring loops read the memory directly,
 * so pending drawing is flushed before a row pointer is handed out. A surface has one owner: a
 * copy paints a new one, a move empties its source, and the destructor frees what is left.
 */
#include "tools/content_build/image.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/engine/core/log.h"

namespace content_build {

Image::Image(int width_, int height_)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      width(width_),
      height(height_) {}

Image::Image(const Image& other) : Image() {
  *this = other;
}

Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  // The copy is built aside and then moved in, so the move assignment frees the old surface.
  Image copy(other.width, other.height);
  if (other.Valid()) {
    cairo_t* cr = cairo_create(copy.surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, other.surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  *this = std::move(copy);
  return *this;
}

Image::Image(Image&& other) noexcept
    : surface(std::exchange(other.surface, nullptr)),
      width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this == &other) return *this;
  if (surface) cairo_surface_destroy(surface);
  surface = std::exchange(other.surface, nullptr);
  width = std::exchange(other.width, 0);
  height = std::exchange(other.height, 0);
  return *this;
}

Image::~Image() {
  if (surface) cairo_surface_destroy(surface);
}

std::optional<Image> Image::Load(const std::string& path) {
  cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(loaded);
    return std::nullopt;
  }
  // cairo may load a PNG without alpha in another pixel format. Painting it onto a fresh ARGB32
  // surface gives the pixel loops one layout to read.
  Image image(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
  cairo_t* cr = cairo_create(image.surface);
  cairo_set_source_surface(cr, loaded, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(loaded);
  return image;
}

bool Image::Save(const std::string& path) const {
  std::error_code error;
  // A folder that cannot be made is not reported here; the write below then fails and logs.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  Flush();
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    engine::Log::Error("content build: cannot write " + path + ": " + cairo_status_to_string(status));
    return false;
  }
  return true;
}

uint32_t* Image::Row(int y) const {
  Flush();
  // Rows are stepped by cairo's stride in bytes, which may be more than width * 4.
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                     static_cast<std::ptrdiff_t>(y) *
                                         cairo_image_surface_get_stride(surface));
}

uint32_t Image::Pixel(int x, int y) const {
  return Row(y)[x];
}

PixelRect Image::OpaqueBounds(uint8_t threshold) const {
  Flush();
  // The bounds start inside out, so the first matching pixel sets all four. A single one at (5, 7)
  // gives {5, 7, 1, 1}.
  int minX = width, minY = height, maxX = -1, maxY = -1;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = Row(y);
    for (int x = 0; x < width; ++x) {
      if ((row[x] >> 24) <= threshold) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return {};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image Image::Crop(PixelRect rect) const {
  Image part(rect.width, rect.height);
  cairo_t* cr = cairo_create(part.surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The negative offset brings the rectangle's corner to (0, 0); whatever lies outside the picture
  // becomes transparent.
  cairo_set_source_surface(cr, surface, -rect.x, -rect.y);
  cairo_paint(cr);
  cairo_destroy(cr);
  return part;
}

double Image::Coverage() const {
  Flush();
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = Row(y);
    for (int x = 0; x < width; ++x) sum += static_cast<double>(row[x] >> 24);
  }
  // Alphas of 255, 255 and 51 add up to 2.2 full pixels.
  return sum / 255.0;
}

}  // namespace content_build
