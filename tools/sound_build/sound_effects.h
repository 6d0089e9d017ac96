#pragma once

#include "tools/sound_build/audio_buffer.h"

namespace sound_build {

/// The game's short effects, each finished: soft fades at both ends, peak at -3 dBFS.
class SoundEffects {
 public:
  static constexpr float kPeakDb = -3;

  /// A soft pop for button presses.
  static AudioBuffer Button();
  /// A soft two-blade shutter for the photo flash.
  static AudioBuffer Camera();
  /// A bubbly pop for a tapped dot.
  static AudioBuffer Break();
  /// A whoosh that comes down and settles with a soft touch-down, about 1.5 s.
  static AudioBuffer RocketLanding();
  /// A gentle low thud.
  static AudioBuffer Drum();
  /// A springy boing.
  static AudioBuffer Jump();
  /// Four notes rising to a held chord, about 1.2 s.
  static AudioBuffer ClearGame();
  /// A bright two-note chime.
  static AudioBuffer Correct();

  /// Fades and normalises a raw effect.
  static void Finish(AudioBuffer& buffer);
};

}  // namespace sound_build
