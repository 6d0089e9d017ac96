#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/skeleton/result.h"
#include "platform/skeleton/skeleton_data.h"

namespace engine {
class Sprite;
}

namespace skeleton {

/// Reads the skeleton format of docs/skeleton_format.md.
class SkeletonJson {
 public:
  /// The format version this reader knows.
  static constexpr int kVersion = 1;
  /// Finds the sprite at a path (a sprite file, or an atlas picture); null when there is none.
  using SpriteLoader = std::function<engine::Sprite*(const std::string& path)>;

  /// The whole skeleton, or the first fault as "<source>: <element path>: <what is wrong>"
  /// ("hand.skeleton.json: animations/click/bones/finger/rotate[2]: missing \"time\"");
  /// without a source the line starts at the element path.
  static Result<SkeletonData> Read(const nlohmann::json& json, std::string_view source,
                                   const SpriteLoader& loadSprite);
};

}  // namespace skeleton
