/*
 * Makes and mixes mono sample buffers, turning seconds into the nearest sample index and treating
 * negative times as zero.
 */
#include "tools/sound_build/audio_buffer.h"

#include <algorithm>
#include <cmath>

namespace sound_build {

AudioBuffer AudioBuffer::Silence(double seconds, int sampleRate) {
  return {sampleRate,
          std::vector<float>(static_cast<size_t>(std::lround(std::max(0.0, seconds) * sampleRate)))};
}

void AudioBuffer::Mix(const AudioBuffer& other, double atSeconds, float gain) {
  auto start = static_cast<size_t>(std::lround(std::max(0.0, atSeconds) * sampleRate));
  // The added samples are zero, so 100 samples mixed in at index 950 of 1000 give 1050.
  if (samples.size() < start + other.samples.size()) samples.resize(start + other.samples.size());
  for (size_t i = 0; i < other.samples.size(); ++i) samples[start + i] += other.samples[i] * gain;
}

float AudioBuffer::Peak() const {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

}  // namespace sound_build
