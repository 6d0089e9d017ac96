#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {
class Sprite;
}

namespace AnimationSheet {

/// A sprite sheet: the frames of one animation, in play order.
class SpriteSheetSO : public engine::Asset {
 public:
  std::vector<engine::Sprite*> listSprites;

  /// The frames from startIndex to endIndex, both included. A range outside the sheet is
  /// logged and gives an empty list.
  std::vector<engine::Sprite*> GetCustomList(int startIndex, int endIndex) const;
};

}  // namespace AnimationSheet

template <>
struct engine::AssetTraits<AnimationSheet::SpriteSheetSO> {
  static constexpr std::string_view kExtension = ".sheet.json";
  static bool Read(AnimationSheet::SpriteSheetSO& sheet, const nlohmann::json& json, AssetContext& context);
};
