#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "game/stickers/sticker_status.h"

/// The saved record: every sticker on every board, grouped by theme in the order the
/// boards were last saved.
struct UserData {
  std::vector<StickerStatus> savedStickerList;

  bool operator==(const UserData&) const = default;
};

void to_json(nlohmann::ordered_json& json, const UserData& data);
void from_json(const nlohmann::ordered_json& json, UserData& data);
