#include "platform/engine/ui/font_library.h"

#include <map>
#include <string>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/ui/backend/font_rasteriser.h"

namespace engine {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::map<std::pair<int, bool>, FontFace*>& Fonts() {
  static std::map<std::pair<int, bool>, FontFace*> fonts;
  return fonts;
}

}  // namespace

FontFace* FontLibrary::Get(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  auto& fonts = Fonts();
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  std::string why;
  FontFace* font = FontRasteriser::Open(bold ? kBold : kRegular, pixelSize, why);
  if (!font) {
    static bool reported = false;
    if (!reported) Log::Error("Fonts: cannot open the DejaVu fonts: " + why);
    reported = true;
  }
  fonts[key] = font;
  return font;
}

void FontLibrary::CloseAll() {
  for (auto& [key, font] : Fonts()) {
    if (font) FontRasteriser::Close(font);
  }
  Fonts().clear();
  FontRasteriser::Stop();
}

size_t FontLibrary::OpenCount() {
  size_t open = 0;
  for (const auto& [key, font] : Fonts()) open += font != nullptr;
  return open;
}

}  // namespace engine
