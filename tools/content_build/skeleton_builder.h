#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "tools/content_build/sprite_file.h"
#include "tools/content_build/svg_document.h"

namespace content_build {

/// Makes a skeleton (docs/skeleton_format.md) from a drawing: every slot's SVG group becomes a
/// region of one atlas picture, and the authored description (content/skeletons/<Name>.json)
/// gives the bones (their joints at the groups' data-pivot points), the slots in draw order
/// and the animations, copied as they are.
class SkeletonBuilder {
 public:
  SkeletonBuilder(std::filesystem::path source, std::filesystem::path out, std::filesystem::path description);

  /// The description and the drawing it names.
  std::vector<std::filesystem::path> Inputs() const;
  /// Writes Skeletons/<Name>.skeleton.json and Skeletons/<Name>.png; false after logging.
  bool Build(std::vector<std::string>* written) const;

 private:
  struct Region {
    std::string slot;
    TrimmedSprite picture;
    int atlasX = 0, atlasY = 0;
  };

  bool Fail(const std::string& where, const std::string& what) const;
  std::optional<nlohmann::ordered_json> ReadDescription() const;
  std::optional<engine::Vec2> Joint(const SvgDocument& svg, const nlohmann::ordered_json& bone,
                                    const std::string& where) const;
  /// Shelf-packs the regions; the atlas picture's size.
  static std::pair<int, int> Pack(std::vector<Region>& regions);

  std::filesystem::path source;
  std::filesystem::path out;
  std::filesystem::path description;
  std::string name;
};

}  // namespace content_build
