#pragma once

#include "tools/sound_build/audio_buffer.h"
#include "tools/sound_build/music_score.h"

namespace sound_build {

/// Plays a score into a buffer that loops without a seam.
class MusicLoop {
 public:
  /// Exactly one loop long; the notes still ringing at the end sound again over the start,
  /// so the end flows into the start as it would if the music simply went on.
  static AudioBuffer Render(const MusicScore& score);
};

}  // namespace sound_build
