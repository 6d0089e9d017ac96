#include "platform/engine/render/sprite.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/resources/asset_context.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(std::unique_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  auto sprite = std::make_unique<Sprite>();
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  sprite->texture = std::move(texture);
  sprite->textureRect = {0, 0, w, h};
  sprite->canvasSize = {w, h};
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

float Sprite::AlphaAtCanvas(Vec2 fraction) const {
  if (!texture) return 0;
  float px = fraction.x * canvasSize.x - offset.x;
  float py = (1 - fraction.y) * canvasSize.y - offset.y;
  if (px < 0 || py < 0 || px >= textureRect.width || py >= textureRect.height) return 0;
  return texture->AlphaAt(static_cast<int>(textureRect.x + px), static_cast<int>(textureRect.y + py));
}

bool AssetTraits<Sprite>::ReadFile(Sprite& sprite, const std::filesystem::path& file, AssetContext& context) {
  std::unique_ptr<Texture> texture = Texture::FromFile(file);
  if (!texture) {
    context.Fail("not a readable picture");
    return false;
  }
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  sprite.texture = std::move(texture);
  sprite.textureRect = {0, 0, w, h};
  sprite.canvasSize = {w, h};

  std::filesystem::path sidecar = file;
  sidecar.replace_extension(".sprite.json");
  std::ifstream in(sidecar);
  if (!in) return true;
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    context.Fail("its sidecar " + sidecar.filename().string() + " is not a JSON object");
    return false;
  }
  std::vector<float> pivot, canvas, offset;
  bool ok = context.Field(json, "pivot", pivot) && context.Field(json, "pixelsPerUnit", sprite.pixelsPerUnit) &&
            context.Field(json, "canvas", canvas) && context.Field(json, "offset", offset);
  if (!ok) return false;
  if (pivot.size() == 2) sprite.pivot = {pivot[0], pivot[1]};
  if (canvas.size() == 2) sprite.canvasSize = {canvas[0], canvas[1]};
  if (offset.size() == 2) sprite.offset = {offset[0], offset[1]};
  return true;
}

}  // namespace engine
