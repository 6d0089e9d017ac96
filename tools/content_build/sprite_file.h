#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/content_build/image.h"

namespace content_build {

/// A sprite that is a trimmed piece of a larger canvas.
struct TrimmedSprite {
  Image picture;
  PixelRect rect;  ///< where `picture` sits on the canvas, y down
  int canvasWidth = 0;
  int canvasHeight = 0;
};

/// Writes sprites into the built tree: the PNG and, where the game needs one, its
/// `.sprite.json` sidecar.
class SpriteFile {
 public:
  /// Cuts the canvas down to its opaque pixels, remembering where they were.
  static TrimmedSprite Trim(const Image& canvas);

  /// Writes `root/relative` (a .png path). Returns false after logging when it cannot.
  static bool Write(const std::filesystem::path& root, const std::string& relative, const Image& picture);
  /// A trimmed piece: the PNG plus a sidecar with its canvas and offset.
  static bool Write(const std::filesystem::path& root, const std::string& relative,
                    const TrimmedSprite& sprite);
  /// A picture drawn at `pixelsPerUnit` (backgrounds that must fill the camera's height).
  static bool Write(const std::filesystem::path& root, const std::string& relative, const Image& picture,
                    double pixelsPerUnit);
  /// The sidecar path of a sprite: "a/b.png" -> "a/b.sprite.json".
  static std::string SidecarOf(const std::string& relative);
};

}  // namespace content_build
