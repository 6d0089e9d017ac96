#pragma once

#include <vector>

namespace sound_build {

/// Mono samples from -1 to 1.
struct AudioBuffer {
  static constexpr int kSampleRate = 44100;

  int sampleRate = kSampleRate;
  std::vector<float> samples;

  static AudioBuffer Silence(double seconds, int sampleRate = kSampleRate);
  double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
  /// Adds `other` (same rate) from `atSeconds` on, growing this buffer where it runs past the end.
  void Mix(const AudioBuffer& other, double atSeconds, float gain = 1);
  /// The largest absolute sample.
  float Peak() const;
};

}  // namespace sound_build
