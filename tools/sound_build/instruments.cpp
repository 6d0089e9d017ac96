/*
 * Synthesises single notes sample by sample, as sums of sines or, for the bell, as one sine
 * bending the phase of another. Note picks the voice; marimba and pizzicato differ only in the
 * partials and attack they hand to Struck, while pad and bell shape their own envelopes. The
 * returned buffer includes the release, so it can outlast the requested seconds, and callers must
 * mix or cut it with that in mind.
 */
#include "tools/sound_build/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "tools/sound_build/signal_tools.h"

namespace sound_build {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = AudioBuffer::kSampleRate;

// The ratio multiplies the note's frequency, and the decay is the time to fall to 1/e. Pad leaves
// the decay at 0 and never reads it.
struct Partial {
  double ratio;
  double amplitude;
  double decaySeconds;
};

// A struck voice: partials that ring out on their own, damped once the note is let go.
AudioBuffer Struck(std::span<const Partial> partials, double frequency, double seconds, float velocity,
                   double attackSeconds) {
  constexpr double kDamp = 0.08;
  double longest = 0;
  for (const auto& partial : partials) longest = std::max(longest, partial.decaySeconds);
  // Ends after six time constants of the damping or of the longest partial, whichever comes first;
  // by then that factor is down to about 0.0025. A one-second note with a 0.5 second ring lasts
  // 1.48 seconds.
  double length = std::min(seconds + kDamp * 6, longest * 6);
  AudioBuffer note = AudioBuffer::Silence(length);
  for (const auto& partial : partials) {
    double partialFrequency = frequency * partial.ratio;
    // Partials above 19845 Hz are dropped, since one past half the sample rate would fold back as
    // a false lower tone.
    if (partialFrequency > kRate * 0.45) continue;
    double step = kTwoPi * partialFrequency / kRate;
    for (size_t i = 0; i < note.samples.size(); ++i) {
      double t = i / kRate;
      // The first factor rises from 0, which avoids a click at the start; the second is the
      // partial's own decay.
      double envelope = (1 - std::exp(-t / attackSeconds)) * std::exp(-t / partial.decaySeconds);
      // The damping starts at exactly 1 when the note is let go, so the level does not jump.
      if (t > seconds) envelope *= std::exp(-(t - seconds) / kDamp);
      note.samples[i] += static_cast<float>(velocity * partial.amplitude * envelope * std::sin(step * i));
    }
  }
  return note;
}

// The ring is 0.5 seconds at 262 Hz and halves two octaves up, held between 0.18 and 0.9.
AudioBuffer Marimba(double frequency, double seconds, float velocity) {
  // Low bars ring longer; the bar's overtones sit near 4 and 10 times the fundamental.
  double ring = std::clamp(0.5 * std::sqrt(262.0 / frequency), 0.18, 0.9);
  // The overtones die 5 and 14 times sooner than the fundamental, leaving a bright strike and a
  // plain tail.
  const std::array<Partial, 3> partials{{{1.0, 1.0, ring}, {3.93, 0.22, ring / 5}, {10.2, 0.06, ring / 14}}};
  return Struck(partials, frequency, seconds, velocity, 0.0015);
}

AudioBuffer Pizzicato(double frequency, double seconds, float velocity) {
  std::array<Partial, 6> partials{};
  for (int k = 1; k <= 6; ++k) {
    // Higher harmonics are both weaker and shorter: the second has amplitude 0.41 and decays in
    // 0.2 seconds, against 1 and 0.35 for the first.
    partials[k - 1] = {static_cast<double>(k), 1.0 / std::pow(k, 1.3), 0.35 / std::pow(k, 0.8)};
  }
  return Struck(partials, frequency, seconds, velocity, 0.003);
}

AudioBuffer Pad(double frequency, double seconds, float velocity) {
  constexpr double kAttack = 0.35, kRelease = 0.7;
  // Five release constants, 3.5 seconds, bring the tail below one percent.
  AudioBuffer note = AudioBuffer::Silence(seconds + kRelease * 5);
  // Two slightly detuned voices beat slowly against each other, which keeps the pad alive.
  const std::array<Partial, 4> partials{{{0.997, 0.5, 0}, {1.003, 0.5, 0}, {2.0, 0.18, 0}, {3.0, 0.06, 0}}};
  for (const auto& partial : partials) {
    // The detuned pair differs by 0.6 percent, so at 440 Hz it beats about 2.6 times a second.
    double step = kTwoPi * frequency * partial.ratio / kRate;
    for (size_t i = 0; i < note.samples.size(); ++i) {
      double t = i / kRate;
      double envelope = std::min(1.0, t / kAttack);
      // Smooths the linear rise so that it starts and ends with no slope: 0.25 becomes 0.16, while
      // 0.5 stays 0.5.
      envelope *= envelope * (3 - 2 * envelope);
      if (t > seconds) envelope *= std::exp(-(t - seconds) / kRelease);
      note.samples[i] += static_cast<float>(velocity * partial.amplitude * envelope * std::sin(step * i));
    }
  }
  return note;
}

AudioBuffer Bell(double frequency, double seconds, float velocity) {
  // FM with a non-integer ratio gives the bell its shimmer; the brightness fades faster than the tone.
  constexpr double kRatio = 3.5, kRing = 0.9, kDamp = 0.15;
  double length = std::min(seconds + kDamp * 6, kRing * 6);
  AudioBuffer note = AudioBuffer::Silence(length);
  double carrier = kTwoPi * frequency / kRate;
  double modulator = carrier * kRatio;
  for (size_t i = 0; i < note.samples.size(); ++i) {
    double t = i / kRate;
    // After half a second the modulation is down from 1.6 to 0.22, while the ring still stands at
    // 0.57.
    double index = 1.6 * std::exp(-t / 0.25);
    double envelope = (1 - std::exp(-t / 0.002)) * std::exp(-t / kRing);
    if (t > seconds) envelope *= std::exp(-(t - seconds) / kDamp);
    double sample =
        std::sin(carrier * i + index * std::sin(modulator * i)) + 0.25 * std::sin(2 * carrier * i);
    // The two sines reach at most 1.25, and 0.8 brings that to 1, so a sample never exceeds the
    // velocity.
    note.samples[i] = static_cast<float>(velocity * 0.8 * envelope * sample);
  }
  return note;
}

}  // namespace

std::optional<Instrument> Instruments::FromName(std::string_view name) {
  if (name == "marimba") return Instrument::Marimba;
  if (name == "pizzicato") return Instrument::Pizzicato;
  if (name == "pad") return Instrument::Pad;
  if (name == "bell") return Instrument::Bell;
  return std::nullopt;
}

AudioBuffer Instruments::Note(Instrument instrument, double frequency, double seconds, float velocity) {
  switch (instrument) {
    case Instrument::Marimba:
      return Marimba(frequency, seconds, velocity);
    case Instrument::Pizzicato:
      return Pizzicato(frequency, seconds, velocity);
    case Instrument::Pad:
      return Pad(frequency, seconds, velocity);
    case Instrument::Bell:
      return Bell(frequency, seconds, velocity);
  }
  // Reached only by a value outside the enumeration; the result is an empty buffer.
  return {};
}

double Instruments::Frequency(int midiNote) {
  // Twelve steps double the frequency: 81 gives 880 Hz, and 60 gives about 261.6 Hz.
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

}  // namespace sound_build
