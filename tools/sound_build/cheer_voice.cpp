/*
 * Builds a short cheer by running espeak-ng once per voice and layering the results. Speak starts
 * the program, waits for it, then reads and deletes the WAV file it wrote. Hooray trims, speeds up
 * and filters each take before mixing it at its own delay and gain, then filters the sum. One
 * failed take discards the whole mix in favour of a synthesised chime, which passes through the
 * same final steps.
 */
#include "tools/sound_build/cheer_voice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/engine/core/log.h"
#include "tools/sound_build/instruments.h"
#include "tools/sound_build/signal_tools.h"
#include "tools/sound_build/sound_effects.h"
#include "tools/sound_build/wav_file.h"

extern char** environ;

namespace sound_build {
namespace {

// Pitch and words per minute go to espeak-ng as arguments; speed, delay in seconds and gain are
// applied to the samples afterwards.
struct Take {
  const char* voice;
  int pitch;
  int wordsPerMinute;
  double speed;  // played faster: higher, shorter and more childlike
  double delay;
  float gain;
};

// Three children not quite together, each at their own pitch.
constexpr Take kTakes[] = {
    {"en-us+f4", 99, 190, 1.18, 0.0, 1.0f},
    {"en-us+Annie", 92, 200, 1.24, 0.018, 0.7f},
    {"en-gb+f2", 96, 185, 1.12, 0.035, 0.6f},
};

// Both bells ring on past 0.55 seconds, the second until about 1.3, so Mix grows the buffer and
// the resize cuts it back.
AudioBuffer StandIn() {
  AudioBuffer chime = AudioBuffer::Silence(0.55);
  chime.Mix(Instruments::Note(Instrument::Bell, Instruments::Frequency(79), 0.12, 0.8f), 0);
  chime.Mix(Instruments::Note(Instrument::Bell, Instruments::Frequency(86), 0.25, 1.0f), 0.15);
  chime.samples.resize(static_cast<size_t>(0.55 * AudioBuffer::kSampleRate));
  return chime;
}

}  // namespace

std::optional<AudioBuffer> CheerVoice::Speak(const std::string& voice, int pitch, int wordsPerMinute,
                                             const std::string& text, const std::filesystem::path& wavPath) {
  // The argument vector holds pointers into these strings, so they must live until the spawn call
  // returns.
  std::string pitchText = std::to_string(pitch), speedText = std::to_string(wordsPerMinute);
  std::string pathText = wavPath.string();
  // A fixed argument vector: nothing here passes through a shell.
  std::vector<char*> arguments{const_cast<char*>("espeak-ng"),
                               const_cast<char*>("-v"),
                               const_cast<char*>(voice.c_str()),
                               const_cast<char*>("-p"),
                               pitchText.data(),
                               const_cast<char*>("-s"),
                               speedText.data(),
                               const_cast<char*>("-w"),
                               pathText.data(),
                               const_cast<char*>(text.c_str()),
                               nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Affects the child only; this program's own output stays as it is.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // Searches PATH, and returns the error number itself instead of setting errno.
  int spawnError = posix_spawnp(&child, "espeak-ng", &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    engine::Log::Error(std::string("Sounds: cannot run espeak-ng: ") +
                       std::generic_category().message(spawnError));
    return std::nullopt;
  }
  int status = 0;
  // A signal can interrupt the wait; without the retry the status would be read before the child
  // has ended.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit code means something only after a normal exit, so that is tested first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    engine::Log::Error("Sounds: espeak-ng failed on voice " + voice);
    return std::nullopt;
  }
  auto take = WavFile::Read(wavPath);
  // With an error code the removal cannot throw over a file that is already read.
  std::error_code error;
  std::filesystem::remove(wavPath, error);
  return take;
}

AudioBuffer CheerVoice::Hooray(const std::filesystem::path& workFolder) {
  AudioBuffer cheer;
  for (const Take& take : kTakes) {
    auto path = workFolder / (std::string(".cheer_") + take.voice + ".wav");
    auto spoken = Speak(take.voice, take.pitch, take.wordsPerMinute, "Hooray!", path);
    if (!spoken) {
      engine::Log::Error("Sounds: the cheer could not be spoken; a chime stands in for Hooray");
      // Replaces the takes mixed so far, so the result is never half voices and half chime.
      cheer = StandIn();
      break;
    }
    SignalTools::TrimSilence(*spoken, 0.01f);
    AudioBuffer voice = SignalTools::Resample(*spoken, AudioBuffer::kSampleRate, take.speed);
    // The take holds nothing above its own Nyquist; what resampling mirrors up there is removed.
    SignalTools::LowPass(voice, 9000);
    // The second pass doubles the filter's cut in decibels.
    SignalTools::LowPass(voice, 9000);
    cheer.Mix(voice, take.delay, take.gain);
  }
  // The voices come out dull and boomy: lift the top, lose the rumble.
  SignalTools::HighPass(cheer, 140);
  SignalTools::Brighten(cheer, 2500, 0.8f);
  // Comes last, since the filters before it change the level.
  SoundEffects::Finish(cheer);
  return cheer;
}

}  // namespace sound_build
