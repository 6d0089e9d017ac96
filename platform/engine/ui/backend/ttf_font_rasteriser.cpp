/*
 * Opens, measures and draws fonts through SDL_ttf, handing them out as opaque handles that are
 * cast back here. Opening starts SDL_ttf when needed, and every font has to be closed before the
 * library is stopped. Drawing renders the text to a temporary surface and copies that into the
 * caller's pixels.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/ui/backend/font_rasteriser.h"

namespace engine {
namespace {

// The engine's font handle is SDL_ttf's font, never dereferenced outside this file.
TTF_Font* Ttf(FontFace* font) {
  return reinterpret_cast<TTF_Font*>(font);
}

}  // namespace

FontFace* FontRasteriser::Open(const std::string& file, int pixelSize, std::string& why) {
  // TTF_Init counts its calls, so it runs only while the library is stopped; the one TTF_Quit in
  // Stop then balances it.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    why = std::string("cannot start the font renderer: ") + TTF_GetError();
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) why = TTF_GetError();
  return reinterpret_cast<FontFace*>(font);
}

void FontRasteriser::Close(FontFace* font) {
  TTF_CloseFont(Ttf(font));
}

void FontRasteriser::Stop() {
  if (TTF_WasInit()) TTF_Quit();
}

int FontRasteriser::Width(FontFace* font, const std::string& text) {
  int width = 0;
  TTF_SizeUTF8(Ttf(font), text.c_str(), &width, nullptr);
  return width;
}

int FontRasteriser::LineSkip(FontFace* font) {
  return TTF_FontLineSkip(Ttf(font));
}

void FontRasteriser::Draw(FontFace* font, const std::string& text, Color color, PixelBuffer& target, int x,
                          int y) {
  SDL_Color sc{static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
               static_cast<Uint8>(color.b * 255), 255};
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(Ttf(font), text.c_str(), sc);
  if (!glyphs) return;
  // The view borrows target.rgba rather than copying it, so the blit writes straight into the
  // target and freeing the view leaves those pixels alone.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(target.rgba.data(), target.width, target.height, 32,
                                                         target.Pitch(), SDL_PIXELFORMAT_RGBA32);
  if (view) {
    // Copy, not blend: words never overlap, and blending onto transparency would darken the edges.
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_Rect dst{x, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, view, &dst);
    SDL_FreeSurface(view);
  }
  SDL_FreeSurface(glyphs);
}

}  // namespace engine
