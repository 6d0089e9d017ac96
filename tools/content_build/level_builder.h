#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/content_build/catalogue.h"

namespace content_build {

/// Where a sticker's prop goes, in fractions of the sticker; `onTop` sits it on the creature's head.
struct PropPlacement {
  double x = 0.71, y = 0.70;
  double size = 0.34;
  double rotate = -10;  ///< degrees, clockwise
  bool onTop = false;
};
using PropPlacements = std::map<std::string, PropPlacement>;  ///< by prop name; "default" for the rest

/// Everything one level's drawing turns into: the colour, win and grey pictures, thumbnails,
/// the outline with its points and segments, the jigsaw pieces, the stickers and, where the quiz
/// shows the creature itself, its answer picture.
class LevelBuilder {
 public:
  static constexpr int kCanvas = 1024;
  static constexpr int kThumbnail = 256;
  static constexpr int kSticker = 512;
  static constexpr int kAnswer = 512;

  LevelBuilder(std::filesystem::path contentRoot, std::filesystem::path outRoot, const ThemeSource& theme,
               const LevelSource& level, const PropPlacements& props);

  /// False after logging each fault with the file it comes from; `written` lists the outputs.
  bool Build(std::vector<std::string>* written);
  /// The source files this level is made from (its drawing, its manifest, its sticker props).
  std::vector<std::filesystem::path> Inputs() const;

 private:
  bool Fail(const std::string& what) const;

  std::filesystem::path contentRoot;
  std::filesystem::path outRoot;
  const ThemeSource& theme;
  const LevelSource& level;
  const PropPlacements& props;
};

}  // namespace content_build
