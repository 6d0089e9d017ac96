#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/core/math.h"

/// One sticker placed on a theme's board.
struct StickerStatus {
  std::string stickerName;
  /// The theme whose board holds the sticker.
  std::string stickerThemeName;
  /// World position.
  engine::Vec3 stickerPos;
  /// Tilt about the screen's normal, in degrees.
  float stickerRotationZ = 0;
  /// 1, or -1 for a mirrored sticker.
  float stickerScaleX = 1;

  bool operator==(const StickerStatus&) const = default;
};

void to_json(nlohmann::ordered_json& json, const StickerStatus& status);
void from_json(const nlohmann::ordered_json& json, StickerStatus& status);
