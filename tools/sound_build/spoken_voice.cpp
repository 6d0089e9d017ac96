/*
 * Loads the prompt script and turns each line into a sound at the game's sample rate. Load checks
 * the JSON and uses FileName to refuse lines that leave no usable name; Say uses the same name for
 * its work file. A spoken take is trimmed, resampled, filtered and faded before MatchLoudness sets
 * its level, while failed speech becomes a chime finished like an effect.
 */
#include "tools/sound_build/spoken_voice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/core/log.h"
#include "tools/sound_build/cheer_voice.h"
#include "tools/sound_build/instruments.h"
#include "tools/sound_build/signal_tools.h"
#include "tools/sound_build/sound_effects.h"

namespace sound_build {
namespace {

// Squares are summed in double so that long takes keep their precision; an empty buffer counts as
// silence instead of dividing by zero.
float Rms(const AudioBuffer& buffer) {
  if (buffer.samples.empty()) return 0;
  double sum = 0;
  for (float s : buffer.samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.samples.size())));
}

AudioBuffer StandIn() {
  AudioBuffer chime = AudioBuffer::Silence(0.6);
  chime.Mix(Instruments::Note(Instrument::Bell, Instruments::Frequency(72), 0.2, 0.8f), 0);
  chime.Mix(Instruments::Note(Instrument::Bell, Instruments::Frequency(76), 0.3, 0.8f), 0.18);
  return chime;
}

}  // namespace

std::optional<VoiceScript> VoiceScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, malformed text comes back as a discarded value. The object checks
  // matter too, since value() throws on other types and is first called outside the try.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!in || json.is_discarded() || !json.is_object()) {
    engine::Log::Error("Sounds: the voice script " + file.string() + " cannot be read");
    return std::nullopt;
  }
  VoiceScript script;
  const nlohmann::json voice = json.value("voice", nlohmann::json::object());
  if (!voice.is_object()) {
    engine::Log::Error("Sounds: \"voice\" in " + file.string() + " must be an object");
    return std::nullopt;
  }
  try {
    // The present setting is passed as the fallback, so a script giving only a pitch keeps the
    // default name and speed. A value of the wrong type throws and is caught below, as does a
    // missing "lines".
    script.settings.voice = voice.value("name", script.settings.voice);
    script.settings.pitch = voice.value("pitch", script.settings.pitch);
    script.settings.wordsPerMinute = voice.value("wordsPerMinute", script.settings.wordsPerMinute);
    script.lines = json.at("lines").get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception&) {
    engine::Log::Error("Sounds: " + file.string() +
                       " needs \"lines\" (words) and a \"voice\" of a name, a pitch and words per minute");
    return std::nullopt;
  }
  for (const std::string& line : script.lines) {
    // A line such as "?!" has no letters or digits, which leaves the slug empty.
    if (SpokenVoice::FileName(line) == "voice_.wav") {
      engine::Log::Error("Sounds: the voice line \"" + line + "\" has no words to say");
      return std::nullopt;
    }
  }
  return script;
}

// Runs of other characters become one underscore, with none at either end: "It's 3!" gives
// "voice_it_s_3.wav". Lines differing only in case or punctuation share a name.
std::string SpokenVoice::FileName(const std::string& line) {
  std::string slug;
  for (char c : line) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!slug.empty() && slug.back() != '_') {
      slug += '_';
    }
  }
  while (!slug.empty() && slug.back() == '_') slug.pop_back();
  return "voice_" + slug + ".wav";
}

void SpokenVoice::MatchLoudness(AudioBuffer& take) {
  const float rms = Rms(take);
  if (rms <= 0) return;
  const float ceiling = std::pow(10.0f, SoundEffects::kPeakDb / 20);
  // Speech peaks far above its average: the loudest syllables are rounded off softly rather
  // than the whole line turned down, so it sits level with the effects. Rounding them off
  // takes a little loudness away, which a few rounds of gain give back.
  const std::vector<float> original = take.samples;
  // A first guess that ignores the rounding off: an RMS of 0.03 gives a gain of 4.
  float gain = kLoudness / rms;
  for (int round = 0; round < 4; ++round) {
    // Each round starts from the untouched take, so the tanh curve is never applied on top of
    // itself.
    for (size_t i = 0; i < original.size(); ++i)
      take.samples[i] = ceiling * std::tanh(original[i] * gain / ceiling);
    // If rounding off left 0.10 instead of 0.12, the gain grows by 1.2. The floor avoids dividing
    // by zero.
    gain *= kLoudness / std::max(1e-6f, Rms(take));
  }
}

AudioBuffer SpokenVoice::Say(const VoiceSettings& settings, const std::string& line,
                             const std::filesystem::path& workFolder) {
  auto spoken = CheerVoice::Speak(settings.voice, settings.pitch, settings.wordsPerMinute, line,
                                  workFolder / ("." + FileName(line)));
  if (!spoken) {
    engine::Log::Error("Sounds: \"" + line + "\" could not be spoken; a chime stands in for it");
    AudioBuffer chime = StandIn();
    SoundEffects::Finish(chime);
    return chime;
  }
  // Trimming comes first so that the fades fall on speech, not on the silence around it. A take
  // with nothing above the threshold ends up empty, and the later steps accept that.
  SignalTools::TrimSilence(*spoken, 0.01f);
  AudioBuffer voice = SignalTools::Resample(*spoken, AudioBuffer::kSampleRate, 1.0);
  // Warm: no rumble, and the hiss of the top end taken off.
  SignalTools::HighPass(voice, 90);
  SignalTools::LowPass(voice, 7000);
  SignalTools::FadeEnds(voice, 0.005, 0.04);
  // Last, because the filters and fades change the level. Its curve keeps zero at zero, so the
  // faded ends stay quiet.
  MatchLoudness(voice);
  return voice;
}

}  // namespace sound_build
