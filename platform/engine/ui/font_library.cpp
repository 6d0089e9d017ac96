#include "platform/engine/ui/font_library.h"

#include <SDL_ttf.h>

#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/ui/font_library_state.h"

namespace engine {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

FontLibraryState& State() {
  return *EngineContext::Current().fonts;
}

}  // namespace

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Fonts: cannot start the font renderer: ") + TTF_GetError());
    return nullptr;
  }
  auto key = std::make_pair(pixelSize, bold);
  FontLibraryState& state = State();
  if (auto it = state.fonts.find(key); it != state.fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
  if (!font) {
    if (!state.missingReported)
      Log::Error(std::string("Fonts: cannot open the DejaVu fonts: ") + TTF_GetError());
    state.missingReported = true;
  }
  state.fonts[key] = font;
  return font;
}

void FontLibrary::CloseAll() {
  FontLibraryState& state = State();
  for (auto& [key, font] : state.fonts) {
    if (font) TTF_CloseFont(font);
  }
  state.fonts.clear();
}

}  // namespace engine
