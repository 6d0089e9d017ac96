#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/engine/render/backend/image_codec.h"
#include "platform/engine/render/backend/png_decoder.h"

namespace engine {
namespace {

// SDL keeps an error's text in storage of the thread that met it, which it frees only for
// threads it started itself: a picture decoded on a worker thread left it behind as that
// thread ended. The text is taken and the storage let go; SDL makes new storage when needed.
std::string TakeError() {
  std::string error = SDL_GetError();
  SDL_TLSCleanup();
  return error;
}

// Takes the loaded surface and converts it straight into the buffer's own memory, so a
// large picture is held at most twice while it is read (as decoded, and as RGBA).
std::optional<PixelBuffer> ToRgba(SDL_Surface* loaded, std::string& why) {
  if (!loaded) {
    why = TakeError();
    return std::nullopt;
  }
  std::optional<PixelBuffer> pixels;
  if (SDL_HasColorKey(loaded) || SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
    // A palette or a colour key becomes RGBA only through SDL's surface conversion.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba) {
      pixels =
          PixelBuffer::FromRows(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
      SDL_FreeSurface(rgba);
    }
  } else {
    pixels = PixelBuffer::Transparent(loaded->w, loaded->h);
    if (SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_RGBA32, pixels->rgba.data(), pixels->Pitch()) != 0)
      pixels.reset();
  }
  if (!pixels) why = TakeError();
  SDL_FreeSurface(loaded);
  return pixels;
}

// A surface over the buffer's own bytes, for SDL_image to encode from.
SDL_Surface* View(const PixelBuffer& pixels) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()), pixels.width,
                                            pixels.height, 32, pixels.Pitch(), SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

std::optional<PixelBuffer> ImageCodec::Decode(const std::filesystem::path& file, std::string& why) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> open(std::fopen(file.c_str(), "rb"), std::fclose);
  if (open && PngDecoder::IsPng(open.get())) return PngDecoder::Decode(open.get(), why);
  return ToRgba(IMG_Load(file.c_str()), why);
}

std::optional<PixelBuffer> ImageCodec::Decode(const uint8_t* bytes, size_t size, std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  return ToRgba(rw ? IMG_Load_RW(rw, 1) : nullptr, why);
}

std::vector<uint8_t> ImageCodec::EncodePng(const PixelBuffer& pixels) {
  std::vector<uint8_t> bytes;
  SDL_Surface* view = View(pixels);
  SDL_RWops* rw = view ? SDL_RWFromFP(tmpfile(), SDL_TRUE) : nullptr;
  if (rw && IMG_SavePNG_RW(view, rw, 0) == 0) {
    Sint64 size = SDL_RWtell(rw);
    bytes.resize(static_cast<size_t>(size));
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    SDL_RWread(rw, bytes.data(), 1, bytes.size());
  }
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(view);
  return bytes;
}

bool ImageCodec::SavePng(const PixelBuffer& pixels, const std::filesystem::path& file) {
  SDL_Surface* view = View(pixels);
  bool saved = view && IMG_SavePNG(view, file.c_str()) == 0;
  SDL_FreeSurface(view);
  return saved;
}

}  // namespace engine
