#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/engine/render/pixel_buffer.h"

namespace engine {

/// Decodes a PNG file straight into RGBA rows, so a picture is held once while it is read
/// (a general image loader holds it twice: as decoded, then converted). Its libpng
/// implementation is libpng_decoder.cpp.
class PngDecoder {
 public:
  /// Whether the open file starts with the PNG signature; the file is left where it was.
  static bool IsPng(std::FILE* file);
  /// The pixels of the PNG read from the file's start; empty with the reason when it cannot.
  static std::optional<PixelBuffer> Decode(std::FILE* file, std::string& why);
};

}  // namespace engine
