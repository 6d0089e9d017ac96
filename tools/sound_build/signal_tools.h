#pragma once

#include <cstddef>

#include "tools/sound_build/audio_buffer.h"

namespace sound_build {

/// The finishing steps every sound goes through.
class SignalTools {
 public:
  /// Scales the buffer so its peak sits at `peakDb` dBFS; silence stays silent.
  static void Normalise(AudioBuffer& buffer, float peakDb);
  /// Raised-cosine fades at both ends, so nothing starts or stops with a click.
  static void FadeEnds(AudioBuffer& buffer, double inSeconds, double outSeconds);
  static void LowPass(AudioBuffer& buffer, float cutoffHz);
  static void HighPass(AudioBuffer& buffer, float cutoffHz);
  /// Adds what lies above `cutoffHz` again, `amount` times (a gentle high shelf).
  static void Brighten(AudioBuffer& buffer, float cutoffHz, float amount);
  /// Cuts quiet lead-in and tail: everything before the first and after the last sample above `threshold`.
  static void TrimSilence(AudioBuffer& buffer, float threshold);
  /// Resamples to `sampleRate`, played `speed` times faster (higher and shorter).
  static AudioBuffer Resample(const AudioBuffer& buffer, int sampleRate, double speed);
  /// Folds everything past `length` samples back onto the start, so the buffer loops seamlessly.
  static void FoldIntoLoop(AudioBuffer& buffer, std::size_t length);
};

}  // namespace sound_build
