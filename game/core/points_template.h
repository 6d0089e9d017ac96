#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

/// The connect-the-dots points of one level, in tapping order, in picture coordinates
/// (origin at the picture's centre, y up, the picture spanning -0.5..0.5).
class PointsTemplate : public engine::Asset {
 public:
  std::vector<engine::Vec2> points;
};

template <>
struct engine::AssetTraits<PointsTemplate> {
  static constexpr std::string_view kExtension = ".points.json";
  static bool Read(PointsTemplate& points, const nlohmann::json& json, AssetContext& context);
};
