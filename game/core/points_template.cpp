/*
 * Reads the dots of a level as number lists and converts them in file order, which is the tapping
 * order. A bad entry fails the whole template.
 */
#include "game/core/points_template.h"

#include <string>

#include "game/core/vec2_pair.h"
#include "platform/engine/resources/asset_context.h"

bool engine::AssetTraits<PointsTemplate>::Read(PointsTemplate& points, const nlohmann::json& json,
                                               AssetContext& context) {
  std::vector<std::vector<float>> pairs;
  if (!context.Field(json, "points", pairs)) return false;
  // Reached only once the whole list has parsed, so a failed field leaves the points untouched.
  points.points.resize(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (!ReadVec2Pair(pairs[i], "points[" + std::to_string(i) + "]", points.points[i], context)) return false;
  }
  return true;
}
