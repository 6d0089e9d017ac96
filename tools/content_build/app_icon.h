#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content_build {

/// The program's icon for desktops: Pimbo on a sky-blue rounded square, as one scalable SVG
/// and as PNGs at the sizes of the hicolor icon theme, laid out as that theme's folders
/// (<out>/hicolor/48x48/apps/<name>.png, <out>/hicolor/scalable/apps/<name>.svg).
class AppIcon {
 public:
  /// The icon's SVG with Pimbo's drawing (an SVG document of its own) inside.
  static std::string Svg(const std::string& pimboSvg);
  /// Writes the SVG and a PNG of each size (in pixels, square) from the drawing at
  /// `pimboSvgFile`; the process exit status.
  static int Build(const std::filesystem::path& pimboSvgFile, const std::filesystem::path& out,
                   const std::string& name, const std::vector<int>& sizes);
  /// The files Build writes, relative to its out folder: the PNGs in the order of `sizes`, then the SVG.
  static std::vector<std::filesystem::path> Files(const std::string& name, const std::vector<int>& sizes);
};

}  // namespace content_build
