#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/sound_build/audio_buffer.h"

namespace sound_build {

/// How the spoken prompts sound: one espeak-ng voice, slower than its default.
struct VoiceSettings {
  std::string voice = "en-us+aunty";
  int pitch = 48;
  int wordsPerMinute = 140;
};

/// The lines a child hears read out, and the voice reading them (content/audio/voice.json).
struct VoiceScript {
  VoiceSettings settings;
  std::vector<std::string> lines;

  /// The script, or nothing (with the reason logged) when the file is missing or malformed.
  static std::optional<VoiceScript> Load(const std::filesystem::path& file);
};

/// The spoken prompts for children who cannot read yet, made by espeak-ng at content build
/// time: warm, unhurried, and as loud as the other sounds.
class SpokenVoice {
 public:
  /// The loudness (RMS) of the mascot's cheer, which the lines match; their peaks stay at the
  /// effects' -3 dBFS.
  static constexpr float kLoudness = 0.12f;

  /// One line read out; a soft chime stands in (and the log says why) when espeak-ng cannot speak.
  static AudioBuffer Say(const VoiceSettings& settings, const std::string& line,
                         const std::filesystem::path& workFolder);
  /// The sound file a line is kept in: "voice_which_one_is_bigger.wav".
  static std::string FileName(const std::string& line);
  /// Brings a take to kLoudness without letting a peak pass -3 dBFS.
  static void MatchLoudness(AudioBuffer& take);
};

}  // namespace sound_build
