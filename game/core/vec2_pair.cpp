/*
 * Turns a parsed number list into a 2D vector; any length but two is reported and leaves `out` as
 * it was.
 */
#include "game/core/vec2_pair.h"

#include <string>

#include "platform/engine/resources/asset_context.h"

bool ReadVec2Pair(const std::vector<float>& pair, std::string_view what, engine::Vec2& out,
                  engine::AssetContext& context) {
  if (pair.size() != 2) {
    context.Fail(std::string(what) + " should be [x, y], found " + std::to_string(pair.size()) + " numbers");
    return false;
  }
  out = {pair[0], pair[1]};
  return true;
}
