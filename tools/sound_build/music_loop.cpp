/*
 * Renders each note of a score, mixes it at its beat, then folds the overhang back to the start
 * and sets the level.
 */
#include "tools/sound_build/music_loop.h"

#include <cmath>

#include "tools/sound_build/signal_tools.h"

namespace sound_build {

AudioBuffer MusicLoop::Render(const MusicScore& score) {
  double secondsPerBeat = score.SecondsPerBeat();
  AudioBuffer music = AudioBuffer::Silence(score.LoopSeconds());
  // Taken before mixing, because notes that ring past the end make the buffer grow.
  size_t loopLength = music.samples.size();
  for (const auto& track : score.tracks) {
    for (const auto& note : track.notes) {
      AudioBuffer sound = Instruments::Note(track.instrument, Instruments::Frequency(note.midiNote),
                                            note.beats * secondsPerBeat, note.velocity);
      music.Mix(sound, note.beat * secondsPerBeat, track.gain);
    }
  }
  SignalTools::FoldIntoLoop(music, loopLength);
  // Follows the fold, since overlapping tails can change the peak.
  SignalTools::Normalise(music, score.peakDb);
  return music;
}

}  // namespace sound_build
