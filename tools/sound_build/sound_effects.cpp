#include "tools/sound_build/sound_effects.h"

#include <cmath>
#include <functional>

#include "tools/sound_build/instruments.h"
#include "tools/sound_build/noise_source.h"
#include "tools/sound_build/signal_tools.h"

namespace sound_build {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = AudioBuffer::kSampleRate;
// Every layer ends on silence, or it would click where it stops inside the mix.
constexpr double kTailFade = 0.008;

// A sine whose frequency and level follow the given curves over time (seconds).
AudioBuffer Glide(double seconds, const std::function<double(double)>& frequencyAt,
                  const std::function<double(double)>& levelAt) {
  AudioBuffer buffer = AudioBuffer::Silence(seconds);
  double phase = 0;
  for (size_t i = 0; i < buffer.samples.size(); ++i) {
    double t = i / kRate;
    phase += kTwoPi * frequencyAt(t) / kRate;
    buffer.samples[i] = static_cast<float>(levelAt(t) * std::sin(phase));
  }
  SignalTools::FadeEnds(buffer, 0, kTailFade);
  return buffer;
}

// Noise shaped by a level curve, then band-limited.
AudioBuffer Hiss(double seconds, uint64_t seed, const std::function<double(double)>& levelAt, float lowHz,
                 float highHz) {
  AudioBuffer buffer = AudioBuffer::Silence(seconds);
  NoiseSource noise(seed);
  for (size_t i = 0; i < buffer.samples.size(); ++i) {
    buffer.samples[i] = static_cast<float>(levelAt(i / kRate)) * noise.Next();
  }
  SignalTools::HighPass(buffer, lowHz);
  SignalTools::LowPass(buffer, highHz);
  SignalTools::LowPass(buffer, highHz);
  SignalTools::FadeEnds(buffer, 0, kTailFade);
  return buffer;
}

double Strike(double t, double attack, double decay) {
  return (1 - std::exp(-t / attack)) * std::exp(-t / decay);
}

}  // namespace

void SoundEffects::Finish(AudioBuffer& buffer) {
  SignalTools::FadeEnds(buffer, 0.002, 0.02);
  SignalTools::Normalise(buffer, kPeakDb);
}

AudioBuffer SoundEffects::Button() {
  AudioBuffer pop = Glide(
      0.14, [](double t) { return 620 + 500 * std::exp(-t / 0.012); },
      [](double t) { return Strike(t, 0.0015, 0.03); });
  pop.Mix(Glide(
              0.14, [](double t) { return 1500 + 900 * std::exp(-t / 0.01); },
              [](double t) { return 0.25 * Strike(t, 0.001, 0.012); }),
          0);
  Finish(pop);
  return pop;
}

AudioBuffer SoundEffects::Camera() {
  // Two muffled clicks, the second lower and softer, each with a little body under it, and a
  // short whirr between them: a toy camera, not a sharp snap.
  auto click = [](double at, double level) {
    return [at, level](double t) { return t < at ? 0.0 : level * Strike(t - at, 0.0015, 0.012); };
  };
  AudioBuffer shutter = Hiss(0.32, 11, click(0.0, 1.0), 500, 2600);
  shutter.Mix(Hiss(0.32, 12, click(0.085, 0.7), 400, 1900), 0);
  for (double at : {0.0, 0.085}) {
    shutter.Mix(
        Glide(
            0.1, [](double) { return 190.0; }, [](double t) { return 0.35 * Strike(t, 0.001, 0.018); }),
        at);
  }
  shutter.Mix(Hiss(
                  0.32, 13, [](double t) { return 0.12 * Strike(t, 0.01, 0.05); }, 200, 1200),
              0);
  Finish(shutter);
  return shutter;
}

AudioBuffer SoundEffects::Break() {
  // A bubble's pitch rises as it closes; three of them, each higher and quieter.
  AudioBuffer pop = AudioBuffer::Silence(0.36);
  const double starts[] = {0.0, 0.07, 0.13};
  const double pitches[] = {420, 640, 880};
  const double levels[] = {1.0, 0.6, 0.4};
  for (int i = 0; i < 3; ++i) {
    double base = pitches[i];
    pop.Mix(Glide(
                0.2, [base](double t) { return base * (1 + 18 * t); },
                [](double t) { return Strike(t, 0.002, 0.035); }),
            starts[i], static_cast<float>(levels[i]));
  }
  pop.Mix(Hiss(
              0.02, 21, [](double t) { return 0.3 * Strike(t, 0.0005, 0.003); }, 400, 3000),
          0);
  Finish(pop);
  return pop;
}

AudioBuffer SoundEffects::RocketLanding() {
  constexpr double kLength = 1.5;
  // The whoosh: noise through a resonant band whose centre falls as the rocket comes down.
  AudioBuffer whoosh = AudioBuffer::Silence(kLength);
  NoiseSource noise(31);
  double low = 0, band = 0;
  for (size_t i = 0; i < whoosh.samples.size(); ++i) {
    double t = i / kRate;
    double centre = 260 + 2400 * std::exp(-t / 0.35);
    double f = 2 * std::sin(kTwoPi * 0.5 * centre / kRate);
    double q = 0.35;
    double input = noise.Next();
    double high = input - low - q * band;
    band += f * high;
    low += f * band;
    double swell = std::min(1.0, t / 0.25);
    double level = swell * swell * std::exp(-std::max(0.0, t - 0.35) / 0.45);
    whoosh.samples[i] = static_cast<float>(0.5 * level * band);
  }
  // The touch-down: a soft low bump that settles.
  whoosh.Mix(Glide(
                 0.5, [](double t) { return 48 + 40 * std::exp(-t / 0.05); },
                 [](double t) { return 0.9 * Strike(t, 0.008, 0.12); }),
             0.9);
  whoosh.Mix(Hiss(
                 0.6, 32, [](double t) { return 0.25 * Strike(t, 0.02, 0.18); }, 60, 500),
             0.9);
  whoosh.samples.resize(static_cast<size_t>(kLength * kRate));
  SignalTools::FadeEnds(whoosh, 0.01, 0.25);
  SignalTools::Normalise(whoosh, kPeakDb);
  return whoosh;
}

AudioBuffer SoundEffects::Drum() {
  // A felt beater on a big soft drum: a falling sine and a breath of low noise, no rattle.
  AudioBuffer thud = Glide(
      0.45, [](double t) { return 58 + 62 * std::exp(-t / 0.035); },
      [](double t) { return Strike(t, 0.004, 0.11); });
  thud.Mix(Glide(
               0.45, [](double t) { return 2.2 * (58 + 62 * std::exp(-t / 0.035)); },
               [](double t) { return 0.15 * Strike(t, 0.003, 0.05); }),
           0);
  thud.Mix(Hiss(
               0.1, 41, [](double t) { return 0.12 * Strike(t, 0.002, 0.015); }, 80, 700),
           0);
  Finish(thud);
  return thud;
}

AudioBuffer SoundEffects::Jump() {
  // A spring: the pitch shoots up and wobbles as it settles.
  auto frequency = [](double t) {
    return 190 + 360 * (1 - std::exp(-t / 0.07)) + 45 * std::sin(kTwoPi * 13 * t) * std::exp(-t / 0.18);
  };
  AudioBuffer boing = AudioBuffer::Silence(0.5);
  double phase = 0;
  for (size_t i = 0; i < boing.samples.size(); ++i) {
    double t = i / kRate;
    phase += kTwoPi * frequency(t) / kRate;
    double twang = 0.9 * std::exp(-t / 0.12);
    boing.samples[i] = static_cast<float>(Strike(t, 0.005, 0.16) * std::sin(phase + twang * std::sin(phase)));
  }
  Finish(boing);
  return boing;
}

AudioBuffer SoundEffects::ClearGame() {
  constexpr double kLength = 1.2;
  // C5 E5 G5 rising to a held C6 over a soft C major chord.
  const int notes[] = {72, 76, 79, 84};
  AudioBuffer fanfare = AudioBuffer::Silence(kLength);
  for (int i = 0; i < 4; ++i) {
    double start = 0.12 * i;
    bool last = i == 3;
    double held = last ? kLength - start - 0.3 : 0.1;
    double frequency = Instruments::Frequency(notes[i]);
    fanfare.Mix(Instruments::Note(Instrument::Marimba, frequency, held, 0.8f), start);
    fanfare.Mix(Instruments::Note(Instrument::Bell, frequency, held, last ? 0.55f : 0.4f), start);
  }
  for (int note : {60, 64, 67}) {
    fanfare.Mix(Instruments::Note(Instrument::Pad, Instruments::Frequency(note), 0.5, 0.22f), 0.36);
  }
  fanfare.samples.resize(static_cast<size_t>(kLength * kRate));
  SignalTools::FadeEnds(fanfare, 0.002, 0.3);
  SignalTools::Normalise(fanfare, kPeakDb);
  return fanfare;
}

AudioBuffer SoundEffects::Correct() {
  // G5 then C6 on bells with a glockenspiel edge: up a fourth sounds like "yes!".
  AudioBuffer chime = AudioBuffer::Silence(0.55);
  chime.Mix(Instruments::Note(Instrument::Bell, Instruments::Frequency(79), 0.05, 0.8f), 0);
  chime.Mix(Instruments::Note(Instrument::Bell, Instruments::Frequency(84), 0.3, 1.0f), 0.09);
  chime.Mix(Instruments::Note(Instrument::Marimba, Instruments::Frequency(96), 0.3, 0.3f), 0.09);
  chime.samples.resize(static_cast<size_t>(0.55 * kRate));
  SignalTools::FadeEnds(chime, 0.002, 0.12);
  SignalTools::Normalise(chime, kPeakDb);
  return chime;
}

}  // namespace sound_build
