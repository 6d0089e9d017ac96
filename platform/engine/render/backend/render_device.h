#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/render/pixel_buffer.h"

namespace engine {

/// A picture held by the render device for drawing; opaque outside the backend.
struct RenderTexture;

/// A colour as the device blends it, 0 to 255 per channel.
struct RenderColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// A corner of a drawn triangle: its place on screen (pixels, origin top left), its
/// colour and its place in the texture (0 to 1).
struct RenderVertex {
  Vec2 position;
  RenderColor color;
  Vec2 uv;
};

/// A rectangle of whole pixels, origin top left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

/// Where the frame is drawn, a window or an offscreen picture, and the drawing calls the
/// engine makes on it. A software rasteriser in both modes, so both give the same pixels.
/// This header is the engine's whole view of the drawing library; its SDL implementation
/// is sdl_render_device.cpp.
///
/// Close it before it goes: a device still open when it is destroyed is left to the
/// process, so that textures freed after it at exit never reach into a closed device.
class RenderDevice {
 public:
  RenderDevice() = default;
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// Opens a resizable, high-DPI aware window; false with the reason when it cannot.
  bool OpenWindow(const std::string& title, int width, int height, std::string& why);
  /// Opens an offscreen picture of the given size; false with the reason when it cannot.
  bool OpenOffscreen(int width, int height, std::string& why);
  /// Closes the window or the picture; every texture made on it goes with it.
  void Close();
  bool IsOpen() const;
  bool IsHeadless() const;
  bool HasWindow() const;

  /// The drawable size in pixels.
  void OutputSize(int& width, int& height) const;
  /// Copies what was drawn so far; false with the reason when it cannot be read.
  bool ReadOutput(PixelBuffer& out, std::string& why) const;
  /// Windowed only: switches between the window and the whole screen.
  void ToggleFullscreen();

  /// Narrows drawing to the rectangle (an empty one lets nothing through); null draws everywhere.
  void SetClip(const PixelRect* clip);
  void Clear(RenderColor color);
  /// Copies `source` of the texture onto the screen rectangle x, y, width, height
  /// turned by `degrees` clockwise about its centre, mirrored left to right first.
  void Copy(RenderTexture* texture, PixelRect source, Rect destination, double degrees, bool mirrored);
  /// Triangles through the indexed vertices, textured or (texture null) flat.
  void DrawTriangles(RenderTexture* texture, const RenderVertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
  void Present();

  /// A blank RGBA texture that blends by its alpha; null when it cannot be made.
  RenderTexture* CreateTexture(int width, int height);
  /// Copies rows of RGBA pixels (`pitch` bytes apart, starting at `first`) into a region.
  static void UpdateTexture(RenderTexture* texture, PixelRect region, const uint8_t* first, int pitch);
  /// The colour and alpha every later copy of the texture is multiplied by.
  static void SetTextureTint(RenderTexture* texture, RenderColor tint);
  static void TextureSize(RenderTexture* texture, int& width, int& height);
  static void DestroyTexture(RenderTexture* texture);

 private:
  struct Handles;
  Handles* handles = nullptr;  // the library's objects, while open
};

}  // namespace engine
