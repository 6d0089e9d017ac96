#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Decoded samples in the open output's format; opaque outside the backend.
struct MixerSound;

/// The process's one sound output and its numbered mixing channels. Its SDL_mixer
/// implementation is sdl_mixer_output.cpp. Main thread only.
class MixerOutput {
 public:
  /// Opens the speakers; false with the reason ("no audio device (…)") when it cannot.
  static bool Open(std::string& why);
  /// Stops every channel and closes the speakers.
  static void Close();
  static void AllocateChannels(int count);

  static void Play(int channel, MixerSound* sound, bool loop);
  /// Stops a channel, clearing a pause left on it.
  static void Halt(int channel);
  static void Pause(int channel);
  static void Resume(int channel);
  /// 0 to 1.
  static void SetVolume(int channel, float volume);

  /// A WAV or OGG file decoded for the open output; null with the reason when it cannot be.
  static MixerSound* Load(const std::string& path, std::string& why);
  /// Decoded sound (frames of interleaved 16-bit samples at `rate` Hz in `channels` channels)
  /// converted for the open output; null with the reason when it cannot be.
  static MixerSound* FromSamples(const std::int16_t* samples, std::size_t frames, int rate, int channels,
                                 std::string& why);
  /// The sound played `pitch` times faster, resampled for the open output; null with the
  /// reason when it cannot be.
  static MixerSound* Resample(const MixerSound& sound, float pitch, std::string& why);
  /// Seconds at the open output's rate; 0 when no output is open.
  static double Duration(const MixerSound& sound);
  static void Free(MixerSound* sound);
};

}  // namespace engine
