/*
 * Reshapes mono float buffers with level, fade, filter, trim, rate and loop steps. Apart from
 * Resample, which builds a new buffer, the functions rewrite the one they are given. Nothing is
 * remembered between calls, so the caller's order decides the result: a filter or fade run after
 * Normalise can move the peak off its target.
 */
#include "tools/sound_build/signal_tools.h"

#include <algorithm>
#include <cmath>

namespace sound_build {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The share of the gap between filter state and input that is closed on each sample: 7000 Hz at a
// rate of 44100 gives about 0.63.
float OnePoleCoefficient(float cutoffHz, int sampleRate) {
  return static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate));
}

}  // namespace

void SignalTools::Normalise(AudioBuffer& buffer, float peakDb) {
  float peak = buffer.Peak();
  if (peak <= 0) return;
  // Decibels become an amplitude first: -3 dB is about 0.708, so a peak of 0.5 gets a gain of
  // about 1.42.
  float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& sample : buffer.samples) sample *= gain;
}

void SignalTools::FadeEnds(AudioBuffer& buffer, double inSeconds, double outSeconds) {
  auto& samples = buffer.samples;
  // Capped at the buffer's length, so on a short sound the two fades may overlap and multiply.
  auto fadeIn = std::min(samples.size(), static_cast<size_t>(inSeconds * buffer.sampleRate));
  auto fadeOut = std::min(samples.size(), static_cast<size_t>(outSeconds * buffer.sampleRate));
  for (size_t i = 0; i < fadeIn; ++i)
    samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * 0.5 * i / fadeIn));
  for (size_t i = 0; i < fadeOut; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * 0.5 * i / fadeOut));
  }
}

void SignalTools::LowPass(AudioBuffer& buffer, float cutoffHz) {
  float a = OnePoleCoefficient(cutoffHz, buffer.sampleRate);
  float state = 0;
  // The state moves towards the input and is then stored as the output; it starts at zero, as if
  // silence came before.
  for (float& sample : buffer.samples) sample = state += a * (sample - state);
}

void SignalTools::HighPass(AudioBuffer& buffer, float cutoffHz) {
  float a = OnePoleCoefficient(cutoffHz, buffer.sampleRate);
  float low = 0;
  for (float& sample : buffer.samples) {
    low += a * (sample - low);
    sample -= low;
  }
}

void SignalTools::Brighten(AudioBuffer& buffer, float cutoffHz, float amount) {
  // Filtering a copy leaves the original samples intact to add to.
  AudioBuffer high = buffer;
  HighPass(high, cutoffHz);
  for (size_t i = 0; i < buffer.samples.size(); ++i) buffer.samples[i] += amount * high.samples[i];
}

void SignalTools::TrimSilence(AudioBuffer& buffer, float threshold) {
  auto loud = [threshold](float sample) { return std::abs(sample) > threshold; };
  auto first = std::find_if(buffer.samples.begin(), buffer.samples.end(), loud);
  // base() points one past the last loud sample. With no loud sample, first is the end and last
  // the beginning, which the check below catches.
  auto last = std::find_if(buffer.samples.rbegin(), buffer.samples.rend(), loud).base();
  if (first >= last) {
    buffer.samples.clear();
    return;
  }
  buffer.samples = std::vector<float>(first, last);
}

AudioBuffer SignalTools::Resample(const AudioBuffer& buffer, int sampleRate, double speed) {
  const auto& in = buffer.samples;
  AudioBuffer out{sampleRate, {}};
  // Also keeps in.size() - 1 below from wrapping round.
  if (in.empty()) return out;
  // Input samples advanced per output sample: 22050 to 44100 at speed 1 gives 0.5. It must be
  // above zero for the loop to end.
  double step = speed * buffer.sampleRate / sampleRate;
  auto at = [&](long index) {
    return in[static_cast<size_t>(std::clamp<long>(index, 0, static_cast<long>(in.size()) - 1))];
  };
  // Catmull-Rom between the four nearest input samples.
  for (double position = 0; position < static_cast<double>(in.size() - 1); position += step) {
    auto i = static_cast<long>(position);
    auto t = static_cast<float>(position - i);
    float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    out.samples.push_back(
        p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0))));
  }
  return out;
}

void SignalTools::FoldIntoLoop(AudioBuffer& buffer, size_t length) {
  if (length == 0) return;
  // With length 4, samples 4 and 8 both land on 0. The resize then drops the tail, or pads a short
  // buffer with silence.
  for (size_t i = length; i < buffer.samples.size(); ++i) buffer.samples[i % length] += buffer.samples[i];
  buffer.samples.resize(length);
}

}  // namespace sound_build
