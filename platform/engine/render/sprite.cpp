#include "platform/engine/render/sprite.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/resources/asset_context.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(std::unique_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  auto sprite = std::make_unique<Sprite>();
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  sprite->texture_ = std::move(texture);
  sprite->textureRect = {0, 0, w, h};
  sprite->canvasSize = {w, h};
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

Texture* Sprite::GetTexture() const {
  if (!texture_ && !file_.empty()) {
    texture_ = Texture::FromFile(file_);
    // Read once: a file that failed stays failed rather than being read every frame.
    const_cast<Sprite*>(this)->file_.clear();
  }
  return texture_.get();
}

void Sprite::ReadAll(const std::vector<Sprite*>& sprites) {
  std::vector<Sprite*> unread;
  std::vector<std::filesystem::path> files;
  for (Sprite* sprite : sprites) {
    if (!sprite || !sprite->NeedsReading() || std::find(unread.begin(), unread.end(), sprite) != unread.end())
      continue;
    unread.push_back(sprite);
    files.push_back(sprite->file_);
  }
  if (unread.empty()) return;
  std::vector<std::unique_ptr<Texture>> textures = Texture::FromFiles(files);
  for (size_t i = 0; i < unread.size(); ++i) {
    unread[i]->texture_ = std::move(textures[i]);
    unread[i]->file_.clear();
  }
}

void Sprite::SetTexture(std::unique_ptr<Texture> texture) {
  texture_ = std::move(texture);
  file_.clear();
}

float Sprite::AlphaAtCanvas(Vec2 fraction) const {
  Texture* texture = GetTexture();
  if (!texture) return 0;
  float px = fraction.x * canvasSize.x - offset.x;
  float py = (1 - fraction.y) * canvasSize.y - offset.y;
  if (px < 0 || py < 0 || px >= textureRect.width || py >= textureRect.height) return 0;
  return texture->AlphaAt(static_cast<int>(textureRect.x + px), static_cast<int>(textureRect.y + py));
}

namespace {

// The size from a PNG's header, without decoding the picture.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](int at) {
    return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                            header[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return width > 0 && height > 0;
}

}  // namespace

bool AssetTraits<Sprite>::ReadFile(Sprite& sprite, const std::filesystem::path& file, AssetContext& context) {
  int width = 0, height = 0;
  if (PngSize(file, width, height)) {
    sprite.file_ = file;
  } else {
    // Not a PNG we can size cheaply: read it whole now.
    std::unique_ptr<Texture> texture = Texture::FromFile(file);
    if (!texture) {
      context.Fail("not a readable picture");
      return false;
    }
    width = texture->Width();
    height = texture->Height();
    sprite.texture_ = std::move(texture);
  }
  float w = static_cast<float>(width), h = static_cast<float>(height);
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
  bool ok = context.Field(json, "pivot", pivot) &&
            context.Field(json, "pixelsPerUnit", sprite.pixelsPerUnit) &&
            context.Field(json, "canvas", canvas) && context.Field(json, "offset", offset);
  if (!ok) return false;
  if (pivot.size() == 2) sprite.pivot = {pivot[0], pivot[1]};
  if (canvas.size() == 2) sprite.canvasSize = {canvas[0], canvas[1]};
  if (offset.size() == 2) sprite.offset = {offset[0], offset[1]};
  return true;
}

}  // namespace engine
