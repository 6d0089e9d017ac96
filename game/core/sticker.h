#pragma once

#include <string_view>

#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {
class Sprite;
}
class Theme;

/// A reward of the quiz, placed by the child on its theme's sticker board.
class Sticker : public engine::Asset {
 public:
  engine::Sprite* stickerSprite = nullptr;
  /// 450 units square on the board when true, 300 when false.
  bool isBigSticker = false;
  /// The theme whose board the sticker belongs to; placements are filed under its name.
  Theme* stickerTheme = nullptr;
};

template <>
struct engine::AssetTraits<Sticker> {
  static constexpr std::string_view kExtension = ".sticker.json";
  static bool Read(Sticker& sticker, const nlohmann::json& json, AssetContext& context);
};
