#pragma once

// A frame's drawing calls, recorded before they are drawn. Engine-internal.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/render/backend/render_device.h"

namespace engine {

/// One copy or one batch of triangles, with everything that decides its pixels.
struct DrawCommand {
  enum class Kind : uint8_t { Copy, Triangles };
  Kind kind = Kind::Copy;
  RenderTexture* texture = nullptr;  // null: flat triangles
  uint64_t textureSerial = 0;
  RenderColor tint;
  std::optional<PixelRect> clip;
  // Copy
  PixelRect source;
  Rect destination;
  double degrees = 0;
  bool mirrored = false;
  // Triangles: ranges of the list's vertices and indices
  int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  // The screen pixels it can touch, clip and screen applied; never empty.
  PixelRect footprint;
};

/// The drawing of one frame: the background, then copies and triangles in order, each
/// with its clip. Two frames' lists tell where their pictures can differ, and a list
/// draws the whole frame or only some rectangles of it, with the same pixels there.
class DrawList {
 public:
  /// Starts a frame of the given size over the background colour. With `wholePixels`, the
  /// device places copies on whole pixels, dropping the fractions of their places (and, unturned,
  /// of their sizes): they are recorded so, and two copies a fraction apart are the same; a size a
  /// hair under a whole pixel is taken as that pixel.
  void Begin(int width, int height, RenderColor background, bool wholePixels = false);
  /// The clip for the commands that follow; null for none.
  void SetClip(const PixelRect* clip);
  void Copy(RenderTexture* texture, RenderColor tint, PixelRect source, Rect destination, double degrees,
            bool mirrored);
  void Triangles(RenderTexture* texture, RenderColor tint, const RenderVertex* vertices, int vertexCount,
                 const int* indices, int indexCount);
  /// Whether a drawing within these screen points could touch a pixel of the frame inside the
  /// clip. One that could not is left out when added; asking first spares reading its picture.
  bool Reaches(std::span<const Vec2> points) const;

  /// Takes back from `shown`, the frame on screen, each copy of the same picture that has moved
  /// by less than `pixels` anywhere since (a slow turn, a drift): it stays as drawn until its
  /// move shows, instead of being drawn again for every fraction of a pixel.
  void HoldSmallMoves(const DrawList& shown, float pixels);
  /// The rectangles outside which this frame's picture is that of `previous`: none when
  /// the two are the same, the whole frame when most of it changed.
  std::vector<PixelRect> Changes(const DrawList& previous) const;
  /// Draws the whole frame.
  void Draw(RenderDevice& device) const;
  /// Draws only inside the rectangles, leaving the pixels outside them as they are.
  void Draw(RenderDevice& device, const std::vector<PixelRect>& areas) const;

  /// How many flat opaque rectangles so far covered the whole frame, each leaving out what was
  /// drawn before it: nothing of that can show.
  int Covers() const { return covers; }

  int Width() const { return width; }
  int Height() const { return height; }
  size_t CommandCount() const { return commands.size(); }

 private:
  bool Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const;
  void Add(DrawCommand command, PixelRect bounds);
  void CoverIfWhole(Rect area);
  bool IsOpaqueRectangle(RenderTexture* texture, RenderColor tint, const RenderVertex* vertices,
                         int vertexCount, const int* indices, int indexCount) const;
  void Issue(RenderDevice& device, const DrawCommand& command) const;

  int width = 0, height = 0;
  RenderColor background;
  bool wholePixels = false;
  std::optional<PixelRect> clip;
  int covers = 0;
  std::vector<DrawCommand> commands;
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
};

}  // namespace engine
