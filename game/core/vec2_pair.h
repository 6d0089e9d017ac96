#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"

namespace engine {
class AssetContext;
}

/// Template files write a point or a size as [x, y]. Fails the asset, naming `what`, when
/// the pair does not hold exactly two numbers.
bool ReadVec2Pair(const std::vector<float>& pair, std::string_view what, engine::Vec2& out,
                  engine::AssetContext& context);
