#pragma once

#include <filesystem>
#include <optional>

#include "tools/sound_build/audio_buffer.h"

namespace sound_build {

/// 16-bit PCM WAV files.
class WavFile {
 public:
  /// Writes mono 16-bit PCM; samples beyond -1..1 are clipped. False (and a log line) on failure.
  static bool Write(const std::filesystem::path& path, const AudioBuffer& buffer);
  /// Reads 16-bit PCM, mixing channels down to mono. Nothing (and a log line) when it is not such a file.
  static std::optional<AudioBuffer> Read(const std::filesystem::path& path);
};

}  // namespace sound_build
