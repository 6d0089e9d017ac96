/*
 * Converts the saved sticker list to and from JSON; an absent key changes nothing.
 */
#include "game/stickers/user_data.h"

void to_json(nlohmann::ordered_json& json, const UserData& data) {
  json = {{"savedStickerList", data.savedStickerList}};
}

void from_json(const nlohmann::ordered_json& json, UserData& data) {
  data.savedStickerList = json.value("savedStickerList", data.savedStickerList);
}
