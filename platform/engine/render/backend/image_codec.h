#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/render/pixel_buffer.h"

namespace engine {

/// Reads and writes picture files (PNG, JPEG) as RGBA pixel buffers. Its SDL_image
/// implementation is sdl_image_codec.cpp.
class ImageCodec {
 public:
  /// The pixels of a PNG or JPEG file; empty with the reason when it cannot be read.
  static std::optional<PixelBuffer> Decode(const std::filesystem::path& file, std::string& why);
  /// The pixels of an encoded image held in memory.
  static std::optional<PixelBuffer> Decode(const uint8_t* bytes, size_t size, std::string& why);
  /// The picture as PNG bytes; empty when it cannot be encoded.
  static std::vector<uint8_t> EncodePng(const PixelBuffer& pixels);
  static bool SavePng(const PixelBuffer& pixels, const std::filesystem::path& file);
};

}  // namespace engine
