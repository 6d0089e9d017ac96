#pragma once

#include <optional>
#include <string_view>

#include "tools/sound_build/audio_buffer.h"

namespace sound_build {

enum class Instrument { Marimba, Pizzicato, Pad, Bell };

/// The light voices the music and the chimes are played on: small additive and FM
/// voices with soft attacks.
class Instruments {
 public:
  static std::optional<Instrument> FromName(std::string_view name);
  /// One note held for `seconds`, with its natural release after that; `velocity` from 0 to 1.
  static AudioBuffer Note(Instrument instrument, double frequency, double seconds, float velocity);
  /// Equal temperament, A4 = 440 Hz, MIDI numbering (C4 = 60).
  static double Frequency(int midiNote);
};

}  // namespace sound_build
