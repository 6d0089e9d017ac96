#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {

class Sprite;
class AssetContext;

template <>
struct AssetTraits<Sprite> {
  static constexpr std::string_view kExtension = ".png";
  /// Reads the PNG's size and its optional sidecar "<name>.sprite.json" (pivot,
  /// pixelsPerUnit, canvas, offset); the pixels are read when first needed.
  static bool ReadFile(Sprite& sprite, const std::filesystem::path& file, AssetContext& context);
  /// The sidecar's fields over the sizes the picture gave; false, with why in error, for a
  /// size, scale or position that cannot be drawn.
  static bool ReadSidecar(Sprite& sprite, const nlohmann::json& json, std::string& error);
};

/// A picture to draw: a rectangle of a texture with a pivot and a scale from
/// pixels to world units. A sprite read from a file learns only its size at first and
/// reads its pixels when first drawn or looked at, so a catalogue that names every
/// picture costs little memory until a screen needs them. A trimmed sprite is a piece of a larger picture (a
/// "canvas"): drawn into a rectangle meant for the whole canvas, it lands at its
/// place inside it, so pieces cut from one picture line up.
class Sprite : public Asset {
 public:
  Sprite() = default;
  /// A sprite over a whole texture (pictures made at run time, e.g. downloads).
  static std::unique_ptr<Sprite> Create(std::unique_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);

  /// The pixels, read from the file on first use; null when they cannot be read.
  Texture* GetTexture() const;
  /// Whether the pixels are still to be read from the file.
  bool NeedsReading() const { return !texture_ && !file_.empty(); }
  /// Reads the pixels of those of the sprites that still need reading, several files at once.
  static void ReadAll(const std::vector<Sprite*>& sprites);
  /// Its pixels are wanted soon: read on a worker now (or, read before and let go since, again),
  /// so that the draw that shows it reads nothing.
  void ReadAhead();
  static void ReadAhead(const std::vector<Sprite*>& sprites);
  /// What its pixels take once read, for reading a bounded amount at a time.
  size_t DecodedBytes() const;
  void SetTexture(std::unique_ptr<Texture> texture);

  Rect textureRect;  // in texture pixels, origin top left
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Vec2 canvasSize;  // the full picture this sprite is a piece of (its own size when untrimmed)
  Vec2 offset;      // this piece's top-left corner inside the canvas, pixels, y down

  Vec2 PixelSize() const { return {textureRect.width, textureRect.height}; }
  bool IsTrimmed() const { return canvasSize.x != textureRect.width || canvasSize.y != textureRect.height; }
  /// World size of the whole canvas at pixelsPerUnit.
  Vec2 WorldSize() const { return canvasSize / pixelsPerUnit; }
  /// Alpha at a point of the canvas given as fractions (0..1, origin bottom left); 0 outside the piece.
  float AlphaAtCanvas(Vec2 fraction) const;

 private:
  friend struct AssetTraits<Sprite>;
  mutable std::unique_ptr<Texture> texture_;
  std::filesystem::path file_;                          // where the pixels are, until they are read
  mutable std::future<PictureReader::Result> reading_;  // read ahead, until taken
};

}  // namespace engine
