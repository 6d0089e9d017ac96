#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/render/pixel_buffer.h"
#include "platform/engine/render/renderer.h"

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
/// engine makes on it. Offscreen is a software rasteriser; a window is the GPU's or the same
/// software rasteriser, which gives the same pixels as offscreen. This header is the
/// engine's whole view of the drawing library; its SDL implementation is
/// sdl_render_device.cpp.
///
/// The software rasteriser keeps, for a texture copied at another size or mirrored, the
/// picture as stretched for that copy, so that later copies at the same size are plain
/// copies; a stretched copy no longer used goes a few frames later. Opaque textures are
/// copied without blending.
///
/// Close it before it goes: a device still open when it is destroyed is left to the
/// process, so that textures freed after it at exit never reach into a closed device.
class RenderDevice {
 public:
  RenderDevice() = default;
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// Opens a resizable, high-DPI aware window drawn as `choice` says (Auto: on the GPU unless
  /// it is a software rasteriser, and by the CPU when the GPU's renderer does not start);
  /// false with the reason when it cannot.
  bool OpenWindow(const std::string& title, int width, int height, RendererChoice choice, std::string& why);
  /// Opens an offscreen picture of the given size; false with the reason when it cannot.
  bool OpenOffscreen(int width, int height, std::string& why);
  /// Closes the window or the picture; every texture made on it goes with it.
  void Close();
  bool IsOpen() const;
  bool IsHeadless() const;
  bool HasWindow() const;
  bool IsAccelerated() const;
  /// What draws the frames, for the log: "software", "opengl (Mesa Intel ...)".
  std::string Description() const;
  /// Whether the picture stays as drawn after Present, so a frame may redraw only a part.
  bool KeepsFrames() const;
  /// Whether copies land on whole pixels, the fractions of their places dropped (and, for copies
  /// not turned, of their sizes): then two copies a fraction apart draw the same pixels.
  bool PlacesWholePixels() const;
  /// Whether a copy since the last call was left out or drawn from a makeshift for want of
  /// its picture's pixels; the frame it belongs to then needs drawing again once they are back.
  bool TakeIncomplete();

  /// The drawable size in pixels.
  void OutputSize(int& width, int& height) const;
  /// Copies what was drawn so far; false with the reason when it cannot be read.
  bool ReadOutput(PixelBuffer& out, std::string& why) const;
  /// Windowed only: switches between the window and the whole screen.
  void ToggleFullscreen();

  /// Narrows drawing to the rectangle (an empty one lets nothing through); null draws everywhere.
  void SetClip(const PixelRect* clip);
  /// Narrows drawing further to a part of the frame being redrawn, without changing the pixels
  /// any draw leaves inside it: they are those of the same draw with no area set. Null: none.
  void SetArea(const PixelRect* area);
  void Clear(RenderColor color);
  /// Fills the rectangle with the colour, alpha included, without blending.
  void FillRect(PixelRect rect, RenderColor color);
  /// Copies `source` of the texture, multiplied by `tint`, onto the screen rectangle x, y,
  /// width, height turned by `degrees` clockwise about its centre, mirrored left to right first.
  void Copy(RenderTexture* texture, RenderColor tint, PixelRect source, Rect destination, double degrees,
            bool mirrored);
  /// Triangles through the indexed vertices, textured (multiplied by `tint`) or (texture null) flat.
  void DrawTriangles(RenderTexture* texture, RenderColor tint, const RenderVertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
  /// Shows the frame: the whole of it, or only the rectangles given (when the picture is kept).
  void Present(std::span<const PixelRect> changed = {});

  /// A blank RGBA texture that blends by its alpha; null when it cannot be made.
  RenderTexture* CreateTexture(int width, int height);
  /// Copies rows of RGBA pixels (`pitch` bytes apart, starting at `first`) into a region.
  static void UpdateTexture(RenderTexture* texture, PixelRect region, const uint8_t* first, int pitch);
  static void TextureSize(RenderTexture* texture, int& width, int& height);
  /// Changes whenever the texture's pixels change, and differs between any two textures
  /// made on the device, so a recorded frame can tell whether a copy would look the same.
  static uint64_t TextureSerial(RenderTexture* texture);
  /// Marks a texture whose pixels can be given again (read from a file): the software
  /// rasteriser lets them go once only smaller stretched copies of it are drawn.
  static void SetRecoverable(RenderTexture* texture, bool recoverable);
  /// Whether a copy needed pixels the texture let go: update the whole texture with them again.
  static bool WantsPixels(RenderTexture* texture);
  static void DestroyTexture(RenderTexture* texture);
  /// Whether the texture's own pixels are on the device (the software rasteriser lets a
  /// recoverable texture's go once only its smaller stretched copies are drawn).
  static bool HoldsOwnPixels(RenderTexture* texture);

 private:
  void ApplyClip();

  struct Handles;
  Handles* handles = nullptr;  // the library's objects, while open
};

}  // namespace engine
