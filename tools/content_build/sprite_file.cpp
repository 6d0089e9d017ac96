/*
 * Trims rendered canvases and saves pictures under an output root, alone or with a JSON sidecar.
 * The overloads with a sidecar save the PNG through the plain one first and write the sidecar only
 * if that worked.
 */
#include "tools/content_build/sprite_file.h"

#include <nlohmann/json.hpp>

#include "tools/content_build/manifest_writer.h"

namespace content_build {

TrimmedSprite SpriteFile::Trim(const Image& canvas) {
  PixelRect rect = canvas.OpaqueBounds();
  // An empty canvas still yields a one-pixel sprite so every listed file exists.
  if (rect.Empty()) rect = {0, 0, 1, 1};
  // The rectangle and the full canvas size travel with the piece, so its place on the canvas can
  // still be worked out after the crop.
  return {canvas.Crop(rect), rect, canvas.Width(), canvas.Height()};
}

std::string SpriteFile::SidecarOf(const std::string& relative) {
  // A path without the .png ending is kept whole, so "a/b" also gives "a/b.sprite.json".
  std::string stem = relative.ends_with(".png") ? relative.substr(0, relative.size() - 4) : relative;
  return stem + ".sprite.json";
}

bool SpriteFile::Write(const std::filesystem::path& root, const std::string& relative, const Image& picture) {
  return picture.Save((root / relative).string());
}

bool SpriteFile::Write(const std::filesystem::path& root, const std::string& relative,
                       const TrimmedSprite& sprite) {
  nlohmann::ordered_json sidecar;
  sidecar["pivot"] = {0.5, 0.5};
  sidecar["pixelsPerUnit"] = 100;
  sidecar["canvas"] = {sprite.canvasWidth, sprite.canvasHeight};
  sidecar["offset"] = {sprite.rect.x, sprite.rect.y};
  return Write(root, relative, sprite.picture) &&
         ManifestWriter::WriteJson(root / SidecarOf(relative), sidecar);
}

bool SpriteFile::Write(const std::filesystem::path& root, const std::string& relative, const Image& picture,
                       double pixelsPerUnit) {
  // No canvas or offset is written here, because the picture has not been trimmed.
  nlohmann::ordered_json sidecar;
  sidecar["pivot"] = {0.5, 0.5};
  sidecar["pixelsPerUnit"] = pixelsPerUnit;
  return Write(root, relative, picture) && ManifestWriter::WriteJson(root / SidecarOf(relative), sidecar);
}

}  // namespace content_build
