#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/sound_build/audio_buffer.h"

namespace sound_build {

/// The mascot's "Hooray!": a few high voices from espeak-ng sung together, brightened and
/// brought to the effects' level.
class CheerVoice {
 public:
  /// `workFolder` holds espeak-ng's takes while they are read; they are removed afterwards.
  /// When espeak-ng cannot speak, a rising chime stands in and the log says why.
  static AudioBuffer Hooray(const std::filesystem::path& workFolder);

  /// One take of `text` by espeak-ng, as it wrote it (22.05 kHz); nothing when it failed.
  static std::optional<AudioBuffer> Speak(const std::string& voice, int pitch, int wordsPerMinute,
                                          const std::string& text, const std::filesystem::path& wavPath);
};

}  // namespace sound_build
