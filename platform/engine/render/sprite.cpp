/*
 * Gives a sprite its size at once and its pixels later. Loading reads the picture's size, then
 * lays an optional JSON sidecar over the defaults. The pixels come through texture_, file_ and
 * reading_: a path is held until first use, a read ahead may put a future beside it, and the first
 * call that needs the texture takes that result or reads the file itself, then drops the path.
 */
#include "platform/engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/render/renderer_state.h"
#include "platform/engine/resources/asset_context.h"
#include "platform/engine/resources/file_reader.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(std::unique_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  auto sprite = std::make_unique<Sprite>();
  // The size is taken before the move below empties `texture`, which must not be null.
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
    // A pending read is waited for here, so this can block until a worker finishes; get() also
    // leaves reading_ invalid, so the result is taken once.
    texture_ = reading_.valid() ? Texture::FromRead(file_, reading_.get()) : Texture::FromFile(file_);
    // Read once: a file that failed stays failed rather than being read every frame.
    const_cast<Sprite*>(this)->file_.clear();
  }
  return texture_.get();
}

void Sprite::ReadAll(const std::vector<Sprite*>& sprites) {
  ReadAhead(sprites);
  for (Sprite* sprite : sprites) {
    if (sprite) sprite->GetTexture();
  }
}

void Sprite::ReadAhead() {
  // A run that draws only its screenshots lets go of nothing: see Texture::ReadAhead.
  if (EngineContext::Current().renderer->drawOnRequestOnly) return;
  if (texture_) {
    // Pixels already read once are the texture's own concern; a valid reading_ below means the
    // file is already asked for, so repeated calls queue it once.
    texture_->ReadAhead();
  } else if (!file_.empty() && !reading_.valid()) {
    reading_ = EngineContext::Current().renderer->pictures.Read(file_, DecodedBytes());
  }
}

void Sprite::ReadAhead(const std::vector<Sprite*>& sprites) {
  for (Sprite* sprite : sprites) {
    if (sprite) sprite->ReadAhead();
  }
}

// Works before any pixel is read, since loading fills textureRect from the file's size.
size_t Sprite::DecodedBytes() const {
  return PictureReader::DecodedBytes(static_cast<int>(textureRect.width),
                                     static_cast<int>(textureRect.height));
}

void Sprite::SetTexture(std::unique_ptr<Texture> texture) {
  // Dropping the path and the pending read keeps a late result from replacing this texture, and a
  // null one from bringing the file back. The rectangle and canvas size stay as they were.
  texture_ = std::move(texture);
  file_.clear();
  reading_ = {};
}

float Sprite::AlphaAtCanvas(Vec2 fraction) const {
  Texture* texture = GetTexture();
  if (!texture) return 0;
  // Canvas fractions run upwards, pixels downwards, hence 1 - y. On a 200x100 canvas with offset
  // (50, 20), the middle gives px = 100 - 50 = 50 and py = 50 - 20 = 30; x = 0.1 gives px = -30,
  // outside the piece.
  float px = fraction.x * canvasSize.x - offset.x;
  float py = (1 - fraction.y) * canvasSize.y - offset.y;
  if (px < 0 || py < 0 || px >= textureRect.width || py >= textureRect.height) return 0;
  return texture->AlphaAt(static_cast<int>(textureRect.x + px), static_cast<int>(textureRect.y + py));
}

namespace {

// The size from a PNG's header, without decoding the picture.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  // Signature (8 bytes), chunk length (4), chunk type at 12, width at 16, height at 20.
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](int at) {
    // Most significant byte first: 00 00 07 80 is 7 * 256 + 128 = 1920. With the top bit set the
    // result is negative, which the check below refuses.
    return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                            header[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return width > 0 && height > 0;
}

// A number too large for a float would read as infinite.
bool ReadNumber(const nlohmann::json& value, float& out) {
  if (!value.is_number() || std::abs(value.get<double>()) > std::numeric_limits<float>::max()) return false;
  out = value.get<float>();
  return true;
}

// An absent pair keeps out.
bool ReadPair(const nlohmann::json& json, std::string_view key, Vec2& out) {
  auto found = json.find(key);
  if (found == json.end() || found->is_null()) return true;
  // Filled apart from `out`, so a pair with one bad number changes nothing.
  Vec2 pair;
  if (!found->is_array() || found->size() != 2 || !ReadNumber((*found)[0], pair.x) ||
      !ReadNumber((*found)[1], pair.y)) {
    return false;
  }
  out = pair;
  return true;
}

// Drawing divides by the scale: an absent one keeps out, a present one is above 0.
bool ReadScale(const nlohmann::json& json, float& out) {
  auto found = json.find("pixelsPerUnit");
  if (found == json.end() || found->is_null()) return true;
  float scale = 0;
  // Tested after narrowing to float, so a tiny number that rounds to 0 is refused too.
  if (!ReadNumber(*found, scale) || !(scale > 0)) return false;
  out = scale;
  return true;
}

}  // namespace

bool AssetTraits<Sprite>::ReadFile(Sprite& sprite, const std::filesystem::path& file, AssetContext& context) {
  int width = 0, height = 0;
  if (PngSize(file, width, height)) {
    // Only the header has been checked: damage further in shows when GetTexture returns null.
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
  // Set before the sidecar is read, so one without 'canvas' leaves the sprite untrimmed.
  sprite.canvasSize = {w, h};

  std::filesystem::path sidecar = file;
  // For example, hero.png pairs with hero.sprite.json.
  sidecar.replace_extension(".sprite.json");
  std::error_code absent;
  if (!std::filesystem::exists(sidecar, absent)) return true;
  std::string error;
  std::optional<nlohmann::json> json = FileReader::ReadJson(sidecar, error);
  if (!json || !ReadSidecar(sprite, *json, error)) {
    context.Fail("its sidecar " + sidecar.filename().string() + " " + error);
    return false;
  }
  return true;
}

// Stops at the first bad field; those before it are already written to the sprite. An empty
// `error` is what marks success, so it is cleared first.
bool AssetTraits<Sprite>::ReadSidecar(Sprite& sprite, const nlohmann::json& json, std::string& error) {
  error.clear();
  if (!json.is_object()) {
    error = "is not a JSON object";
  } else if (!ReadPair(json, "pivot", sprite.pivot)) {
    error = "gives 'pivot' not as [x, y]";
  } else if (!ReadPair(json, "offset", sprite.offset)) {
    error = "gives 'offset' not as [x, y]";
  } else if (!ReadPair(json, "canvas", sprite.canvasSize) ||
             !(sprite.canvasSize.x > 0 && sprite.canvasSize.y > 0)) {
    // A trimmed piece is placed by its share of the canvas.
    error = "gives 'canvas' not as [width, height] above 0";
  } else if (!ReadScale(json, sprite.pixelsPerUnit)) {
    error = "gives 'pixelsPerUnit' not as a number above 0";
  }
  return error.empty();
}

}  // namespace engine
