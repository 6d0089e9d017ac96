/*
 * Fills a sticker from its JSON, stopping at the first field that fails. The theme is read last,
 * so an earlier failure leaves stickerTheme null on a new sticker.
 */
#include "game/core/sticker.h"

#include "game/core/theme.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"

bool engine::AssetTraits<Sticker>::Read(Sticker& sticker, const nlohmann::json& json, AssetContext& context) {
  return context.Reference(json, "stickerSprite", sticker.stickerSprite) &&
         context.Field(json, "isBigSticker", sticker.isBigSticker) &&
         context.Reference(json, "stickerTheme", sticker.stickerTheme);
}
