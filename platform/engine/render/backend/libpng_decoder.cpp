/*
 * Decodes a PNG from an open file into 8-bit RGBA rows through libpng. Decode creates the libpng
 * structs and frees them on success and failure alike, while ReadInto does the reading between. A
 * libpng error puts its text in the caller's `why` and jumps back into ReadInto, which then
 * returns false.
 */
#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/engine/render/backend/png_decoder.h"

namespace engine {
namespace {

// libpng forbids an error handler to return, hence the jump; it lands at the setjmp in ReadInto.
void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Every PNG as 8-bit RGBA: palettes, grey and low bit depths expanded, transparency as alpha,
// 16-bit channels cut to 8, opaque pictures given full alpha.
void AskForRgba(png_structp png, png_infop info) {
  const png_byte type = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // A tRNS chunk already becomes alpha through png_set_expand, so only pictures without either get
  // the filler byte.
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow the requests above: from here png_get_rowbytes reports the converted layout.
  png_read_update_info(png, info);
}

// Kept apart from Decode so that nothing with a destructor lives in the frame longjmp leaves.
bool ReadInto(png_structp png, png_infop info, std::FILE* file, PixelBuffer& pixels,
              std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  AskForRgba(png, info);
  // A picture 10 pixels wide must give 40 bytes a row; longer rows would overrun the buffer
  // allocated next.
  if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 4) png_error(png, "not 8-bit RGBA");
  pixels = PixelBuffer::Transparent(static_cast<int>(png_get_image_width(png, info)),
                                    static_cast<int>(png_get_image_height(png, info)));
  rows.resize(static_cast<size_t>(pixels.height));
  for (int y = 0; y < pixels.height; ++y) rows[static_cast<size_t>(y)] = pixels.At(0, y);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool PngDecoder::IsPng(std::FILE* file) {
  png_byte signature[8] = {};
  const long at = std::ftell(file);
  const size_t read = std::fread(signature, 1, sizeof signature, file);
  // Decode needs the signature bytes again, since it never tells libpng they were consumed.
  std::fseek(file, at, SEEK_SET);
  return read == sizeof signature && png_sig_cmp(signature, 0, sizeof signature) == 0;
}

std::optional<PixelBuffer> PngDecoder::Decode(std::FILE* file, std::string& why) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    why = "out of memory";
    return std::nullopt;
  }
  PixelBuffer pixels;
  std::vector<png_bytep> rows;
  const bool read = ReadInto(png, info, file, pixels, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  // OnError has already filled `why`.
  if (!read) return std::nullopt;
  return pixels;
}

}  // namespace engine
