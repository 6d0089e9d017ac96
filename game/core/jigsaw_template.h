#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {
class Sprite;
}

/// One jigsaw piece: its picture and where it sits in the finished picture.
struct JigsawPiece {
  engine::Sprite* sprite = nullptr;
  /// The piece's centre at home, in picture coordinates.
  engine::Vec2 home;
  /// In picture units (the whole picture is 1 x 1).
  engine::Vec2 size;
};

/// The jigsaw pieces of one level, in picture coordinates (origin at the picture's centre,
/// y up, the picture spanning -0.5..0.5).
class JigsawTemplate : public engine::Asset {
 public:
  std::vector<JigsawPiece> pieces;
};

template <>
struct engine::AssetTraits<JigsawTemplate> {
  static constexpr std::string_view kExtension = ".jigsaw.json";
  static bool Read(JigsawTemplate& jigsaw, const nlohmann::json& json, AssetContext& context);
};
