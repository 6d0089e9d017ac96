/*
 * Keeps one open font for each pixel size and weight, in state held by the engine context. Get
 * opens a font on the first request and hands back the same pointer afterwards; callers must drop
 * it once CloseAll has run.
 */
#include "platform/engine/ui/font_library.h"

#include <map>
#include <string>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/ui/backend/font_rasteriser.h"
#include "platform/engine/ui/font_library_state.h"

namespace engine {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

FontLibraryState& State() {
  return *EngineContext::Current().fonts;
}

}  // namespace

FontFace* FontLibrary::Get(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  FontLibraryState& state = State();
  if (auto it = state.fonts.find(key); it != state.fonts.end()) return it->second;
  std::string why;
  FontFace* font = FontRasteriser::Open(bold ? kBold : kRegular, pixelSize, why);
  if (!font) {
    if (!state.missingReported) Log::Error("Fonts: cannot open the DejaVu fonts: " + why);
    state.missingReported = true;
  }
  // A failure is stored as null too, so the lookup above answers later requests for that size
  // without trying the file again until CloseAll empties the map.
  state.fonts[key] = font;
  return font;
}

void FontLibrary::CloseAll() {
  FontLibraryState& state = State();
  for (auto& [key, font] : state.fonts) {
    if (font) FontRasteriser::Close(font);
  }
  state.fonts.clear();
  FontRasteriser::Stop();
}

size_t FontLibrary::OpenCount() {
  size_t open = 0;
  for (const auto& [key, font] : State().fonts) open += font != nullptr;
  return open;
}

}  // namespace engine
