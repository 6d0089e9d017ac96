/*
 * Converts one placed sticker to and from JSON, with the same five keys both ways. On reading, an
 * absent key leaves its field as it was, so a partial record keeps the defaults of a new
 * StickerStatus.
 */
#include "game/stickers/sticker_status.h"

#include "game/common/json_tool.h"
#include "game/common/vec3_json.h"

using JVT::Common::JsonTool;

void to_json(nlohmann::ordered_json& json, const StickerStatus& status) {
  json = {
      {"stickerName", status.stickerName},
      {"stickerThemeName", status.stickerThemeName},
      {"stickerPos", status.stickerPos},
      {"stickerRotationZ", JsonTool::ShortFloat(status.stickerRotationZ)},
      {"stickerScaleX", JsonTool::ShortFloat(status.stickerScaleX)},
  };
}

void from_json(const nlohmann::ordered_json& json, StickerStatus& status) {
  status.stickerName = json.value("stickerName", status.stickerName);
  status.stickerThemeName = json.value("stickerThemeName", status.stickerThemeName);
  status.stickerPos = json.value("stickerPos", status.stickerPos);
  // The current value serves twice: as the default for an absent key and as the fallback handed to
  // FiniteOr.
  status.stickerRotationZ =
      JsonTool::FiniteOr(json.value("stickerRotationZ", status.stickerRotationZ), status.stickerRotationZ);
  status.stickerScaleX =
      JsonTool::FiniteOr(json.value("stickerScaleX", status.stickerScaleX), status.stickerScaleX);
}
