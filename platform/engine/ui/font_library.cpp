#include "platform/engine/ui/font_library.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "platform/engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::map<std::pair<int, bool>, TTF_Font*>& Fonts() {
  static std::map<std::pair<int, bool>, TTF_Font*> fonts;
  return fonts;
}

}  // namespace

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Fonts: cannot start the font renderer: ") + TTF_GetError());
    return nullptr;
  }
  auto key = std::make_pair(pixelSize, bold);
  auto& fonts = Fonts();
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
  if (!font) {
    static bool reported = false;
    if (!reported) Log::Error(std::string("Fonts: cannot open the DejaVu fonts: ") + TTF_GetError());
    reported = true;
  }
  fonts[key] = font;
  return font;
}

void FontLibrary::CloseAll() {
  for (auto& [key, font] : Fonts()) {
    if (font) TTF_CloseFont(font);
  }
  Fonts().clear();
  if (TTF_WasInit()) TTF_Quit();
}

}  // namespace engine
