/*
 * Cuts an inclusive range of frames out of a sheet and loads the sheet's sprite references from
 * the "listSprites" entry of its JSON.
 */
#include "game/animation/sprite_sheet_so.h"

#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"

namespace AnimationSheet {

std::vector<engine::Sprite*> SpriteSheetSO::GetCustomList(int startIndex, int endIndex) const {
  const int length = static_cast<int>(listSprites.size());
  // The three tests together also refuse every range on an empty sheet, where length is 0.
  if (startIndex < 0 || endIndex < startIndex || endIndex >= length) {
    engine::Log::Error("Sheet " + name + ": frames " + std::to_string(startIndex) + " to " +
                       std::to_string(endIndex) + " do not lie within its " + std::to_string(length) +
                       " frames");
    return {};
  }
  // The end iterator is exclusive, hence the + 1: a range of 2 to 4 copies frames 2, 3 and 4.
  return {listSprites.begin() + startIndex, listSprites.begin() + endIndex + 1};
}

}  // namespace AnimationSheet

bool engine::AssetTraits<AnimationSheet::SpriteSheetSO>::Read(AnimationSheet::SpriteSheetSO& sheet,
                                                              const nlohmann::json& json,
                                                              AssetContext& context) {
  return context.References(json, "listSprites", sheet.listSprites);
}
