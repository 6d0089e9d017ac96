/*
 * Builds a desktop icon from one SVG drawing: Build reads the text, Svg sets it on a 512 by 512
 * background, and the result is rendered to a PNG per requested size and also saved as SVG. Placed
 * prepares the drawing for nesting by editing its root tag as plain text, without an XML parser.
 * Files decides the output paths and Build pairs them with the sizes by index, so both must keep
 * the same order.
 */
#include "tools/content_build/app_icon.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/engine/core/log.h"
#include "tools/content_build/image.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {
namespace {

constexpr int kCanvas = 512;
// Pimbo fills most of the square: at 16 pixels it must still read as a round purple friend.
constexpr int kMargin = 36;

// An XML declaration may stand only at the very start of a document, so it has to go before the
// drawing is nested.
std::string WithoutXmlDeclaration(std::string svg) {
  if (svg.starts_with("<?xml")) svg.erase(0, svg.find("?>") + 2);
  return svg;
}

// The nested drawing is placed by giving its root <svg> a position and size of its own.
std::string Placed(const std::string& pimboSvg) {
  std::string svg = WithoutXmlDeclaration(pimboSvg);
  const size_t root = svg.find("<svg");
  if (root == std::string::npos) return svg;
  // The drawing's own width and height would win over the place it is given.
  for (std::string_view attribute : {" width=\"", " height=\""}) {
    // Both positions are looked up anew on each pass because an erase shifts the text. The leading
    // space in the pattern keeps stroke-width from matching, and a missing attribute gives npos,
    // which is never below `end`.
    const size_t end = svg.find('>', root), at = svg.find(attribute, root);
    if (at < end) svg.erase(at, svg.find('"', at + attribute.size()) + 1 - at);
  }
  // 512 - 2 * 36 leaves 440 pixels a side, placed at x 36 and y 28, so the drawing sits 8 pixels
  // above centre.
  const std::string size = std::to_string(kCanvas - 2 * kMargin);
  svg.insert(root + 4, " x=\"" + std::to_string(kMargin) + "\" y=\"" + std::to_string(kMargin - 8) +
                           "\" width=\"" + size + "\" height=\"" + size + "\"");
  return svg;
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // The flush forces buffered bytes out so that a write error is known here. A folder that could
  // not be made also ends as false, through the stream that failed to open.
  return static_cast<bool>(out.flush());
}

}  // namespace

std::string AppIcon::Svg(const std::string& pimboSvg) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 512 512\" width=\"512\" height=\"512\">\n"
         "  <defs>\n"
         "    <linearGradient id=\"iconSky\" x1=\"0.2\" y1=\"0\" x2=\"0.8\" y2=\"1\">\n"
         "      <stop offset=\"0\" stop-color=\"#d4f1ff\"/>\n"
         "      <stop offset=\"1\" stop-color=\"#86cdf2\"/>\n"
         "    </linearGradient>\n"
         "  </defs>\n"
         "  <rect x=\"12\" y=\"12\" width=\"488\" height=\"488\" rx=\"112\" fill=\"url(#iconSky)\""
         " stroke=\"#5aa6d2\" stroke-width=\"12\"/>\n"
         "  <ellipse cx=\"256\" cy=\"446\" rx=\"150\" ry=\"22\" fill=\"#5aa6d2\" fill-opacity=\"0.35\"/>\n" +
         Placed(pimboSvg) + "\n</svg>\n";
}

std::vector<std::filesystem::path> AppIcon::Files(const std::string& name, const std::vector<int>& sizes) {
  std::vector<std::filesystem::path> files;
  for (int size : sizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    files.push_back(std::filesystem::path("hicolor") / folder / "apps" / (name + ".png"));
  }
  // Must stay last: Build takes back() as the SVG's path and the entries before it as the PNGs.
  files.push_back(std::filesystem::path("hicolor") / "scalable" / "apps" / (name + ".svg"));
  return files;
}

int AppIcon::Build(const std::filesystem::path& pimboSvgFile, const std::filesystem::path& out,
                   const std::string& name, const std::vector<int>& sizes) {
  std::optional<std::string> pimbo = ReadText(pimboSvgFile);
  if (!pimbo) {
    engine::Log::Error("app icon: cannot read " + pimboSvgFile.string());
    return 1;
  }
  const std::string svg = Svg(*pimbo);
  const std::vector<std::filesystem::path> files = Files(name, sizes);
  for (size_t i = 0; i < sizes.size(); ++i) {
    std::optional<Image> png = SvgRenderer::Render(svg, pimboSvgFile.string(), sizes[i], sizes[i]);
    // The first failure ends the build; PNGs saved before it stay on disk.
    if (!png || !png->Save((out / files[i]).string())) return 1;
  }
  if (!WriteText(out / files.back(), svg)) {
    engine::Log::Error("app icon: cannot write " + (out / files.back()).string());
    return 1;
  }
  return 0;
}

}  // namespace content_build
