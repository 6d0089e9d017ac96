/*
 * Lets nlohmann JSON convert engine::Vec3 in both directions, with each axis passing through a
 * JsonTool function on the way.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "game/common/json_tool.h"
#include "platform/engine/core/math.h"

// A 3-vector is written as {"x":…, "y":…, "z":…}; reading keeps 0 for a missing axis.
template <>
struct nlohmann::adl_serializer<engine::Vec3> {
  template <typename BasicJsonType>
  static void to_json(BasicJsonType& json, const engine::Vec3& v) {
    using JVT::Common::JsonTool;
    json = BasicJsonType{
        {"x", JsonTool::ShortFloat(v.x)}, {"y", JsonTool::ShortFloat(v.y)}, {"z", JsonTool::ShortFloat(v.z)}};
  }

  template <typename BasicJsonType>
  static void from_json(const BasicJsonType& json, engine::Vec3& v) {
    using JVT::Common::JsonTool;
    // The value v already holds serves twice, as the default for a missing key and as the fallback
    // given to FiniteOr. Text in place of a number throws.
    v.x = JsonTool::FiniteOr(json.value("x", v.x), v.x);
    v.y = JsonTool::FiniteOr(json.value("y", v.y), v.y);
    v.z = JsonTool::FiniteOr(json.value("z", v.z), v.z);
  }
};
